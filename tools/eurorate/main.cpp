// eurorate INPUT [OUTPUT]: writes the rates file eurorate.ini from the
// European Central Bank's daily euro reference rates saved as CSV or XML.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "tools/eurorate/ecb_rates.h"
#include "tools/eurorate/read_input.h"
#include "tools/eurorate/replace_file.h"
#include "tools/eurorate/system_files.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: eurorate INPUT [OUTPUT]\n"
    "Writes the rates file for the user-defined rate (keys dollar, yen, candollar,\n"
    "pound) from the European Central Bank's daily euro reference rates, saved as\n"
    "CSV (unzipped, with commas) or XML in INPUT. OUTPUT is the file to write,\n"
    "\"-\" for standard output; without it the file is ";

// Named in the usage even where the folder is not known.
std::string DefaultOutputName() {
    const std::string path = DefaultRatesFilePath();
    return path.empty() ? "%APPDATA%\\KAMBRELIX\\eurorate.ini" : path;
}

void PrintUsage(std::FILE* stream) {
    std::fputs(kUsage, stream);
    std::fprintf(stream, "%s.\n", DefaultOutputName().c_str());
}

int Run(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc < 2 || argc > 3) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    const std::string input = argv[1];
    const bool outputNamed = argc == 3;
    const std::string output = outputNamed ? argv[2] : DefaultRatesFilePath();
    if (output.empty()) {
        std::fprintf(stderr, "eurorate: %s is not known here (APPDATA is not set): name the output file\n",
                     DefaultOutputName().c_str());
        return kExitUsage;
    }

    // The rename would put the rates file in place of the bank's file.
    if (output != "-" && IsSameFile(input, output)) {
        std::fprintf(stderr, "eurorate: %s and %s are the same file; nothing written\n", input.c_str(), output.c_str());
        return kExitFailure;
    }
    std::string content;
    std::string error;
    if (!ReadInputFile(input, kInputSizeLimit, content, error)) {
        std::fprintf(stderr, "eurorate: %s\n", error.c_str());
        return kExitFailure;
    }
    const RatesParse parse = ParseReferenceRates(content);
    if (!parse.Ok) {
        std::fprintf(stderr, "eurorate: %s: %s\n", input.c_str(), parse.Error.c_str());
        return kExitFailure;
    }
    const RatesFile file = BuildRatesFile(parse.Rates);
    if (!file.Ok) {
        for (const std::string& line : file.Errors) {
            std::fprintf(stderr, "eurorate: %s: %s\n", input.c_str(), line.c_str());
        }
        std::fprintf(stderr, "eurorate: nothing written\n");
        return kExitFailure;
    }

    if (output == "-") {
        if (std::fwrite(file.Content.data(), 1, file.Content.size(), stdout) != file.Content.size() ||
            std::fflush(stdout) != 0) {
            std::fprintf(stderr, "eurorate: cannot write to standard output: %s\n", std::strerror(errno));
            return kExitFailure;
        }
        return 0;
    }
    // The per-user folder is made on first use.
    if ((!outputNamed && !MakeFolderOf(output, error)) || !ReplaceFile(output, file.Content, error)) {
        std::fprintf(stderr, "eurorate: %s; %s unchanged\n", error.c_str(), output.c_str());
        return kExitFailure;
    }
    if (parse.Rates.Date.empty()) {
        std::printf("eurorate: wrote %s\n", output.c_str());
    } else {
        std::printf("eurorate: wrote %s with the rates of %s\n", output.c_str(), parse.Rates.Date.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing is expected to throw past the size limit, but whatever does
    // ends with a message and exit code 1, never with an abort.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("eurorate: out of memory; nothing written\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "eurorate: %s; nothing written\n", e.what());
    } catch (...) {
        std::fputs("eurorate: unexpected failure; nothing written\n", stderr);
    }
    return kExitFailure;
}
