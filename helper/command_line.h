// How the controller starts its 64-bit helper and how the helper reads what
// it was given: "<folder>\TALVOR64.exe" followed by the controller's process
// id in decimal. For narrow and wide text alike: the glue uses the wide
// calls, so that a folder of any name works.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr wchar_t kHelperFileName[] = L"TALVOR64.exe";
inline constexpr wchar_t kHelperLibraryFileName[] = L"MERVINTA64.dll";
// The quotes, the space, the ten digits of a 32-bit process id and the zero, with room to spare.
inline constexpr std::size_t kHelperCommandLineExtra = 16;

// Replaces the file name of modulePath (everything after its last '\' or
// '/') with fileName. False, with out left empty, when the result would not
// fit in size characters with its zero.
template <typename Char>
bool PathBeside(const Char* modulePath, const Char* fileName, Char* out, std::size_t size);

// The helper's command line: the program path in quotes, a space, the
// process id: at most kHelperCommandLineExtra characters beside the path.
// False, with out left empty, when it does not fit or the path holds a quote.
template <typename Char>
bool FormatHelperCommandLine(const Char* helperPath, uint32_t controllerProcessId, Char* out, std::size_t size);

// Reads a whole command line as the helper receives it: the program name
// (quoted or not), then exactly one decimal process id, nonzero and within 32
// bits, with blanks around it. Anything else is refused.
template <typename Char>
bool ParseHelperCommandLine(const Char* commandLine, uint32_t* controllerProcessId);

// The process found under the controller's id is the controller only if it
// was created before the helper: the controller started the helper, and an
// id is given to a new process only after the old one has ended. Times as
// the system counts them; 0 is unknown.
inline bool IsControllerCreationTime(uint64_t processCreated, uint64_t helperCreated) {
    return processCreated != 0 && helperCreated != 0 && processCreated <= helperCreated;
}
