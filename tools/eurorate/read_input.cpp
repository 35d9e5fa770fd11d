#include "tools/eurorate/read_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

std::string TooLarge(const std::string& path, std::uintmax_t limit) {
    return path + ": larger than " + std::to_string(limit / (1024 * 1024)) +
           " MB, which no file of the bank comes near; nothing written";
}

std::string Unreadable(const std::string& path, int error) {
    return "cannot read " + path + ": " + std::strerror(error);
}

}  // namespace

bool ReadInputFile(const std::string& path, std::uintmax_t limit, std::string& content, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = Unreadable(path, errno);
        return false;
    }
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ignored);
        if (!ignored && size > limit) {
            std::fclose(file);
            error = TooLarge(path, limit);
            return false;
        }
    }
    content.clear();
    char chunk[65536];
    std::size_t got;
    bool tooLarge = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (content.size() + got > limit) {
            tooLarge = true;
            break;
        }
        content.append(chunk, got);
    }
    const bool failed = !tooLarge && std::ferror(file) != 0;
    const int readErrno = errno;
    std::fclose(file);
    if (tooLarge) {
        content.clear();
        content.shrink_to_fit();
        error = TooLarge(path, limit);
        return false;
    }
    if (failed) {
        error = Unreadable(path, readErrno);
        return false;
    }
    return true;
}
