// ReplaceFile on Windows: the same steps as on POSIX systems with the
// platform's calls. MoveFileEx replaces an existing file in one step, as
// rename does elsewhere; the C library's rename would refuse to.
#include "tools/eurorate/replace_file.h"

#include <windows.h>
// The platform's own ReplaceFile macro would rename the function defined here.
#undef ReplaceFile

#include <cerrno>
#include <string>

#include "tools/eurorate/system_files.h"

namespace {

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

// The reason of the last failed call, in the system's words; errno says
// whether it was a refusal, which the caller explains.
std::string Reason(const char* what, const std::string& path) {
    const DWORD code = GetLastError();
    errno = (code == ERROR_ACCESS_DENIED || code == ERROR_PRIVILEGE_NOT_HELD) ? EACCES : EIO;
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() &&
           (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    if (reason.empty()) reason = "system error " + std::to_string(code);
    return std::string(what) + " " + path + ": " + reason;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& content, std::string& error) {
    if (IsReadOnlyFile(path)) {
        errno = 0;  // a mark on the file, which no administrator's rights get past
        error = "cannot replace " + path + ": it is read-only";
        return false;
    }
    const std::string directory = DirectoryOf(path);
    char name[MAX_PATH + 1] = {};
    HoldEndingSignals();
    const bool created = GetTempFileNameA(directory.c_str(), "eur", 0, name) != 0;
    if (created) RemoveOnEndingSignal(name);
    ReleaseEndingSignals();
    if (!created) {
        error = Reason("cannot create a temporary file in", directory);
        return false;
    }
    const std::string temporary(name);
    bool ok = true;
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason("cannot open", temporary);
        ok = false;
    } else {
        DWORD written = 0;
        if (!WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
            written != content.size()) {
            error = Reason("cannot write", temporary);
            ok = false;
        } else if (!FlushFileBuffers(file)) {
            error = Reason("cannot flush", temporary);
            ok = false;
        }
        CloseHandle(file);
    }
    HoldEndingSignals();
    if (ok && !MoveFileExA(name, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = Reason("cannot write", path);
        ok = false;
    }
    if (!ok) DeleteFileA(name);
    ForgetRemoveOnEndingSignal();
    ReleaseEndingSignals();
    return ok;
}
