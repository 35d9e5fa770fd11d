#include "tools/eurorate/system_files.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Read by the console handler, which runs on a thread of its own.
char g_temporaryPath[MAX_PATH + 1];
volatile LONG g_temporaryArmed = 0;
bool g_handlerInstalled = false;

BOOL WINAPI RemoveTemporary(DWORD) {
    if (g_temporaryArmed) DeleteFileA(g_temporaryPath);
    return FALSE;  // the default handling then ends the process
}

bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return ok;
}

}  // namespace

bool IsSameFile(const std::string& first, const std::string& second) {
    BY_HANDLE_FILE_INFORMATION a, b;
    if (!FileIdentity(first, a) || !FileIdentity(second, b)) return false;
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

bool IsReadOnlyFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The console handler runs on its own thread after the event: there is
// nothing to hold.
void HoldEndingSignals() {}
void ReleaseEndingSignals() {}

void RemoveOnEndingSignal(const char* path) {
    if (!g_handlerInstalled) g_handlerInstalled = SetConsoleCtrlHandler(RemoveTemporary, TRUE) != 0;
    const std::size_t length = std::strlen(path);
    if (length >= sizeof g_temporaryPath) return;
    g_temporaryArmed = 0;
    std::memcpy(g_temporaryPath, path, length + 1);
    g_temporaryArmed = 1;
}

void ForgetRemoveOnEndingSignal() { g_temporaryArmed = 0; }

std::string UserRatesFilePath() {
    char folder[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableA("APPDATA", folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return std::string();
    std::string path(folder, length);
    if (path.back() != '\\') path += '\\';
    return path + "KAMBRELIX\\eurorate.ini";
}

std::string DefaultRatesFilePath() { return UserRatesFilePath(); }

bool MakeFolderOf(const std::string& path, std::string& error) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos || slash == 0 || (slash == 2 && path[1] == ':')) return true;
    const std::string folder = path.substr(0, slash);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return true;
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS) return true;
    error = "cannot make the folder " + folder + " (system error " + std::to_string(code) + ")";
    return false;
}
