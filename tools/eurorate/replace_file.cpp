#include "tools/eurorate/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/eurorate/system_files.h"

namespace {

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Reason(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// The mode a newly created file would get, or that of the file replaced, so
// that the temporary file's private mode does not outlive the rename.
mode_t ModeFor(const std::string& path) {
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& content, std::string& error) {
    // The rename would replace it as well: refused, as cp refuses to
    // overwrite a file it may not write.
    if (IsReadOnlyFile(path)) {
        error = "cannot replace " + path + ": it is read-only";
        return false;
    }
    const std::string directory = DirectoryOf(path);
    std::string pattern = directory + "/.eurorate-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Created and registered for removal as one step for a signal that
    // ends the tool, and likewise renamed or removed and forgotten.
    HoldEndingSignals();
    int fd = mkstemp(name.data());
    if (fd >= 0) RemoveOnEndingSignal(name.data());
    ReleaseEndingSignals();
    if (fd < 0) {
        error = Reason("cannot create a temporary file in", directory);
        return false;
    }
    const std::string temporary(name.data());
    bool ok = true;
    if (fchmod(fd, ModeFor(path)) != 0) {
        error = Reason("cannot set the mode of", temporary);
        ok = false;
    } else if (!WriteAll(fd, content)) {
        error = Reason("cannot write", temporary);
        ok = false;
    } else if (fsync(fd) != 0) {
        error = Reason("cannot flush", temporary);
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        error = Reason("cannot close", temporary);
        ok = false;
    }
    HoldEndingSignals();
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason("cannot rename the temporary file to", path);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    ForgetRemoveOnEndingSignal();
    ReleaseEndingSignals();
    if (!ok) return false;
    // The rename itself reaches the disk with the directory.
    int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}
