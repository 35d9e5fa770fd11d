// The most characters, its zero included, of a path or a command line the
// wide calls take: the platform's limit on a counted string, far beyond
// MAX_PATH, so that a folder of any depth works.
#pragma once

#include <windows.h>

inline constexpr DWORD kWideTextSize = UNICODE_STRING_MAX_CHARS + 1;
