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

// This user's rates file, %APPDATA%\KAMBRELIX\eurorate.ini, which the
// controller reads before the one in the Windows directory: a standard user
// may write there. Empty where there is no such folder (APPDATA not set, or
// a system other than Windows).
std::string UserRatesFilePath();

// Where the rates file goes when no output is named: eurorate.ini in the
// current directory, or on Windows this user's rates file; empty when that
// is not known.
std::string DefaultRatesFilePath();

// Creates the folder that holds path when it is missing (the last level
// only). False, with the reason in error, when it cannot be made.
bool MakeFolderOf(const std::string& path, std::string& error);
