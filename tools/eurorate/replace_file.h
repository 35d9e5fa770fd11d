// Writing a file so that a reader sees either the old file whole or the new
// one whole: the content goes to a temporary file in the same directory,
// which is flushed to disk and then renamed over the target.
#pragma once

#include <string>

// False, with the reason in error, when any step fails; the target is then
// untouched and the temporary file removed.
bool ReplaceFile(const std::string& path, const std::string& content, std::string& error);
