// Reading the bank's file whole, up to a size that no file of the bank
// comes near.
#pragma once

#include <cstdint>
#include <string>

// The bank's whole history since 1999 is a few MB as CSV and as XML, and a
// day's file a few KB. 64 MB is ten times more than any of them and still
// little memory for the parse; beyond it the input is surely something else
// (a device, a disk image), refused before it is read.
inline constexpr std::uintmax_t kInputSizeLimit = 64u * 1024 * 1024;

// False with the message in error (naming the file) when the file cannot be read or holds more
// than limit bytes. A file that says its size is refused at once; any other
// (a pipe, a device) is read only up to the limit.
bool ReadInputFile(const std::string& path, std::uintmax_t limit, std::string& content, std::string& error);
