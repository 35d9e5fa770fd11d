#include "helper/command_line.h"

namespace {

template <typename Char>
bool IsBlank(Char c) {
    return c == ' ' || c == '\t';
}

template <typename Char>
std::size_t Length(const Char* text) {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

// Appends count characters at *length; false when they do not fit with a zero.
template <typename Char>
bool Append(Char* out, std::size_t size, std::size_t* length, const Char* text, std::size_t count) {
    if (count >= size - *length) return false;
    for (std::size_t i = 0; i < count; ++i) out[*length + i] = text[i];
    *length += count;
    out[*length] = 0;
    return true;
}

}  // namespace

template <typename Char>
bool PathBeside(const Char* modulePath, const Char* fileName, Char* out, std::size_t size) {
    if (size == 0) return false;
    out[0] = 0;
    std::size_t folderLength = 0;
    for (std::size_t i = 0; modulePath[i] != 0; ++i) {
        if (modulePath[i] == '\\' || modulePath[i] == '/') folderLength = i + 1;
    }
    std::size_t length = 0;
    if (Append(out, size, &length, modulePath, folderLength) &&
        Append(out, size, &length, fileName, Length(fileName))) {
        return true;
    }
    out[0] = 0;
    return false;
}

template <typename Char>
bool FormatHelperCommandLine(const Char* helperPath, uint32_t controllerProcessId, Char* out, std::size_t size) {
    if (size == 0) return false;
    out[0] = 0;
    const std::size_t pathLength = Length(helperPath);
    for (std::size_t i = 0; i < pathLength; ++i) {
        if (helperPath[i] == '"') return false;
    }
    Char digits[10];
    std::size_t count = 0;
    do {
        digits[sizeof digits / sizeof digits[0] - 1 - count++] = static_cast<Char>('0' + controllerProcessId % 10);
        controllerProcessId /= 10;
    } while (controllerProcessId != 0);
    const Char quote[] = {'"', 0};
    const Char quoteSpace[] = {'"', ' ', 0};
    std::size_t length = 0;
    if (Append(out, size, &length, quote, 1) && Append(out, size, &length, helperPath, pathLength) &&
        Append(out, size, &length, quoteSpace, 2) &&
        Append(out, size, &length, digits + sizeof digits / sizeof digits[0] - count, count)) {
        return true;
    }
    out[0] = 0;
    return false;
}

template <typename Char>
bool ParseHelperCommandLine(const Char* commandLine, uint32_t* controllerProcessId) {
    const Char* p = commandLine;
    while (IsBlank(*p)) ++p;
    if (*p == '"') {
        ++p;
        while (*p != 0 && *p != '"') ++p;
        if (*p == 0) return false;
        ++p;
    } else {
        while (*p != 0 && !IsBlank(*p)) ++p;
    }
    if (!IsBlank(*p)) return false;
    while (IsBlank(*p)) ++p;
    uint64_t value = 0;
    const Char* digits = p;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > 0xFFFFFFFFu) return false;
        ++p;
    }
    if (p == digits || value == 0) return false;
    while (IsBlank(*p)) ++p;
    if (*p != 0) return false;
    *controllerProcessId = static_cast<uint32_t>(value);
    return true;
}

template bool PathBeside<char>(const char*, const char*, char*, std::size_t);
template bool PathBeside<wchar_t>(const wchar_t*, const wchar_t*, wchar_t*, std::size_t);
template bool FormatHelperCommandLine<char>(const char*, uint32_t, char*, std::size_t);
template bool FormatHelperCommandLine<wchar_t>(const wchar_t*, uint32_t, wchar_t*, std::size_t);
template bool ParseHelperCommandLine<char>(const char*, uint32_t*);
template bool ParseHelperCommandLine<wchar_t>(const wchar_t*, uint32_t*);
