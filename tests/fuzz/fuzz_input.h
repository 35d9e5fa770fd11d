// Reading a fuzz input as a sequence of choices: each call takes the next
// byte or bytes, and an input that has run out gives zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

struct FuzzInput {
    const uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;

    FuzzInput(const uint8_t* data, std::size_t size) : Data(data), Size(size) {}
    bool Done() const { return At >= Size; }
    uint8_t Byte() { return At < Size ? Data[At++] : 0; }
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
        return value;
    }
    // Up to maxLength bytes, ended early by a zero byte (which is consumed).
    std::string Text(std::size_t maxLength) {
        std::string text;
        while (!Done() && text.size() < maxLength) {
            const char c = static_cast<char>(Byte());
            if (c == '\0') break;
            text += c;
        }
        return text;
    }
};

// A property that does not hold: libFuzzer keeps the input that broke it.
inline void Require(bool condition) {
    if (!condition) std::abort();
}
