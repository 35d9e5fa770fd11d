#include "controller/build_check.h"

#include <cstdio>

bool StartRefusal(const char* fileName, BesideFileState state, bool required, char* out, std::size_t size) {
    const char* format = nullptr;
    switch (state) {
        case BesideFileState::SameBuild:
            return false;
        case BesideFileState::Missing:
            if (!required) return false;
            format = "its library %s is missing: it belongs in the folder of TALVOR.exe.\rInstall KAMBRELIX again.";
            break;
        case BesideFileState::Unreadable:
            format = "%s beside it cannot be read.\rInstall KAMBRELIX again.";
            break;
        case BesideFileState::OtherBuild:
            format =
                "%s beside it is of another version of KAMBRELIX; all its files must be of one version.\r"
                "Install KAMBRELIX again.";
            break;
    }
    std::snprintf(out, size, format, fileName);
    return true;
}
