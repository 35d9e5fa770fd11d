// What the rates tool needs of the operating system beyond standard C++:
// whether two names are one file, whether a file is read-only, and the
// removal of the tool's temporary file when a signal ends the process.
// system_files_posix.cpp and system_files_win32.cpp are the two variants.
#pragma once

#include <string>

// True when both names exist and are one file, however each is spelt
// (links, "./", another path to the same directory).
bool IsSameFile(const std::string& first, const std::string& second);

// True when the file exists and is marked so that it may not be written:
// no write permission for this user, or none for anyone (even for root).
bool IsReadOnlyFile(const std::string& path);

// Between Hold and Release, the signals that end the process wait, so that
// creating the temporary file and naming it below, or renaming it and
// forgetting it, is one step for them.
void HoldEndingSignals();
void ReleaseEndingSignals();

// The named file is removed when SIGINT, SIGTERM or SIGHUP (Ctrl+C or the
// console closed, on Windows) end the process, until Forget is called.
void RemoveOnEndingSignal(const char* path);
void ForgetRemoveOnEndingSignal();

// Where the rates file goes when no output is named: eurorate.ini in the
// current directory, or on Windows in the Windows directory, where the
// controller reads it.
std::string DefaultRatesFilePath();
