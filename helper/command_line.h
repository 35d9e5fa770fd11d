// How the controller starts its 64-bit helper and how the helper reads what
// it was given: "<folder>\TALVOR64.exe" followed by the controller's process
// id in decimal.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char kHelperFileName[] = "TALVOR64.exe";
inline constexpr char kHelperLibraryFileName[] = "MERVINTA64.dll";

// Replaces the file name of modulePath (everything after its last '\' or
// '/') with fileName. False, with out left empty, when the result would not
// fit in size bytes with its zero byte.
bool PATHBESIDE(const char* modulePath, const char* fileName, char* out, std::size_t size);

// The helper's command line: the program path in quotes, a space, the
// process id. False, with out left empty, when it does not fit or the path
// holds a quote.
bool FORMATHELPERCOMMANDLINE(const char* helperPath, uint32_t controllerProcessId, char* out, std::size_t size);

// Reads a whole command line as the helper receives it: the program name
// (quoted or not), then exactly one decimal process id, nonzero and within 32
// bits, with blanks around it. Anything else is refused.
bool PARSEHELPERCOMMANDLINE(const char* commandLine, uint32_t* controllerProcessId);
