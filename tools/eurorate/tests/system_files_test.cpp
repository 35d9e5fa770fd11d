#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tools/eurorate/read_input.h"
#include "tools/eurorate/system_files.h"
#include "tools/eurorate/tests/temp_dir.h"

namespace {

// The order of events in a child process that is ended by a signal.
enum class Steps {
    Registered,       // the file registered, then the signal
    Forgotten,        // registered and forgotten, then the signal
    SignalWhileHeld,  // the signal comes while held, before the registration
};

// The child ends by the signal as it would have without the handler, and
// the file is gone exactly when it was registered at that moment.
TEST(SystemFiles, EndingSignalsRemoveTheRegisteredFileOnly) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (Steps steps : {Steps::Registered, Steps::Forgotten, Steps::SignalWhileHeld}) {
            SCOPED_TRACE(std::to_string(signal) + " steps " + std::to_string(static_cast<int>(steps)));
            TempDir dir;
            const std::string path = dir.Path + "/.eurorate-temporary";
            WriteBytes(path, "part of a rates file");
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                HoldEndingSignals();
                if (steps == Steps::SignalWhileHeld) kill(getpid(), signal);
                RemoveOnEndingSignal(path.c_str());
                ReleaseEndingSignals();
                if (steps == Steps::Forgotten) ForgetRemoveOnEndingSignal();
                kill(getpid(), signal);
                _exit(0);  // not reached
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status));
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), signal);
            }
            EXPECT_EQ(NamesIn(dir.Path).size(), steps == Steps::Forgotten ? 1u : 0u);
        }
    }
}

TEST(ReadInput, RefusesMoreThanTheLimitFromAFileOrAPipe) {
    TempDir dir;
    const std::string file = dir.Path + "/rates.csv";
    const std::string pipe = dir.Path + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (std::size_t size : {10u, 11u}) {
        SCOPED_TRACE(size);
        const std::string text(size, 'x');
        WriteBytes(file, text);
        std::string content, error;
        EXPECT_EQ(ReadInputFile(file, 10, content, error), size <= 10) << error;

        // The writer stops at whatever the reader leaves unread.
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            signal(SIGPIPE, SIG_DFL);
            WriteBytes(pipe, text);
            _exit(0);
        }
        std::string piped, pipeError;
        EXPECT_EQ(ReadInputFile(pipe, 10, piped, pipeError), size <= 10) << pipeError;
        waitpid(writer, nullptr, 0);
        if (size <= 10) {
            EXPECT_EQ(content, text);
            EXPECT_EQ(piped, text);
        } else {
            EXPECT_EQ(error.rfind(file + ": larger than ", 0), 0u) << error;
            EXPECT_EQ(pipeError.rfind(pipe + ": larger than ", 0), 0u) << pipeError;
        }
    }
}

}  // namespace
