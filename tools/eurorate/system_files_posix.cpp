#include "tools/eurorate/system_files.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler: only a fixed buffer and a flag, set with the
// signals held.
char g_temporaryPath[4096];
volatile sig_atomic_t g_temporaryArmed = 0;
bool g_handlersInstalled = false;

extern "C" void RemoveTemporaryAndEnd(int signal) {
    if (g_temporaryArmed) unlink(g_temporaryPath);
    // SA_RESETHAND has put back the default action: the signal, pending
    // until this handler returns, ends the process as it would have.
    raise(signal);
}

void InstallHandlers() {
    if (g_handlersInstalled) return;
    g_handlersInstalled = true;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemoveTemporaryAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kEndingSignals) {
        struct sigaction previous;
        // A signal ignored by whoever started the tool (nohup) stays ignored.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void MaskEndingSignals(int how) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals) sigaddset(&set, signal);
    sigprocmask(how, &set, nullptr);
}

}  // namespace

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a, b;
    if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return access(path.c_str(), W_OK) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

void HoldEndingSignals() { MaskEndingSignals(SIG_BLOCK); }
void ReleaseEndingSignals() { MaskEndingSignals(SIG_UNBLOCK); }

void RemoveOnEndingSignal(const char* path) {
    InstallHandlers();
    const std::size_t length = std::strlen(path);
    if (length >= sizeof g_temporaryPath) return;  // beyond any real path: left unwatched
    std::memcpy(g_temporaryPath, path, length + 1);
    g_temporaryArmed = 1;
}

void ForgetRemoveOnEndingSignal() { g_temporaryArmed = 0; }

std::string UserRatesFilePath() { return std::string(); }

std::string DefaultRatesFilePath() { return "eurorate.ini"; }

bool MakeFolderOf(const std::string& path, std::string& error) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return true;
    error = "cannot make the folder " + folder + ": " + std::strerror(errno);
    return false;
}
