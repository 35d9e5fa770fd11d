#include "helper/command_line.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Appends text at *length; false when it does not fit with a zero byte.
bool Append(char* out, std::size_t size, std::size_t* length, const char* text, std::size_t count) {
    if (count >= size - *length) return false;
    std::memcpy(out + *length, text, count);
    *length += count;
    out[*length] = '\0';
    return true;
}

}  // namespace

bool PATHBESIDE(const char* modulePath, const char* fileName, char* out, std::size_t size) {
    if (size == 0) return false;
    out[0] = '\0';
    std::size_t folderLength = 0;
    for (std::size_t i = 0; modulePath[i] != '\0'; ++i) {
        if (modulePath[i] == '\\' || modulePath[i] == '/') folderLength = i + 1;
    }
    std::size_t length = 0;
    if (Append(out, size, &length, modulePath, folderLength) &&
        Append(out, size, &length, fileName, std::strlen(fileName))) {
        return true;
    }
    out[0] = '\0';
    return false;
}

bool FORMATHELPERCOMMANDLINE(const char* helperPath, uint32_t controllerProcessId, char* out, std::size_t size) {
    if (size == 0) return false;
    out[0] = '\0';
    if (std::strchr(helperPath, '"') != nullptr) return false;
    char digits[10];
    std::size_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + controllerProcessId % 10);
        controllerProcessId /= 10;
    } while (controllerProcessId != 0);
    std::size_t length = 0;
    if (Append(out, size, &length, "\"", 1) && Append(out, size, &length, helperPath, std::strlen(helperPath)) &&
        Append(out, size, &length, "\" ", 2) && Append(out, size, &length, digits + sizeof digits - count, count)) {
        return true;
    }
    out[0] = '\0';
    return false;
}

bool PARSEHELPERCOMMANDLINE(const char* commandLine, uint32_t* controllerProcessId) {
    const char* p = commandLine;
    while (IsBlank(*p)) ++p;
    if (*p == '"') {
        const char* close = std::strchr(p + 1, '"');
        if (close == nullptr) return false;
        p = close + 1;
    } else {
        while (*p != '\0' && !IsBlank(*p)) ++p;
    }
    if (!IsBlank(*p)) return false;
    while (IsBlank(*p)) ++p;
    uint64_t value = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > 0xFFFFFFFFu) return false;
        ++p;
    }
    if (p == digits || value == 0) return false;
    while (IsBlank(*p)) ++p;
    if (*p != '\0') return false;
    *controllerProcessId = static_cast<uint32_t>(value);
    return true;
}
