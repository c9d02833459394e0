// The headless runner as a live process for the end-to-end tests: started
// with posix_spawn (never a bare fork of the threaded test), commands written
// to its standard input one line at a time, result lines read back, killed
// without warning when a test wants a crash. Its standard error goes to a
// file the test can read. VOXMIRE_RUNNER names another binary to drive (an
// older build, to see a fault it had).
#pragma once

#include "platform/stage/storage/Json.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace AppTests
{

inline std::string RunnerBinary()
{
    const char* other = std::getenv("VOXMIRE_RUNNER");
    return other != nullptr && *other != '\0' ? other : VOXMIRE_BINARY;
}

class RunnerProcess
{
public:
    RunnerProcess(const std::filesystem::path& dataDir, const std::filesystem::path& stderrFile)
        : _stderrFile(stderrFile)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0)
        {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::string program = RunnerBinary(), sim = "sim", flag = "--data-dir", dir = dataDir.string();
        char* argv[] = {program.data(), sim.data(), flag.data(), dir.data(), nullptr};
        if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        _in = in[1];
        _out = out[0];
    }
    ~RunnerProcess()
    {
        if (_pid > 0) Kill();
        if (_in >= 0) close(_in);
        if (_out >= 0) close(_out);
    }
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;

    bool Started() const { return _pid > 0; }

    // Writes one command line without waiting for its result.
    bool Write(const std::string& line)
    {
        const std::string text = line + "\n";
        std::size_t done = 0;
        while (done < text.size())
        {
            const ssize_t n = write(_in, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next result line; none at the end of the output (the runner is gone).
    std::optional<Stage::Json> Read()
    {
        for (;;)
        {
            const auto at = _buffer.find('\n');
            if (at != std::string::npos)
            {
                auto result = Stage::Json::parse(_buffer.substr(0, at), nullptr, false);
                _buffer.erase(0, at + 1);
                return result;
            }
            char chunk[4096];
            const ssize_t n = read(_out, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            _buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // A whole result line that is already there, without waiting.
    bool HasResultWaiting()
    {
        if (_buffer.find('\n') != std::string::npos) return true;
        pollfd p{_out, POLLIN, 0};
        while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN))
        {
            char chunk[4096];
            const ssize_t n = read(_out, chunk, sizeof chunk);
            if (n <= 0) break;
            _buffer.append(chunk, static_cast<std::size_t>(n));
        }
        return _buffer.find('\n') != std::string::npos;
    }

    Stage::Json Send(const std::string& line)
    {
        if (!Write(line)) return {{"ok", false}, {"error", "the runner is gone"}};
        auto result = Read();
        return result ? *result : Stage::Json{{"ok", false}, {"error", "the runner is gone"}};
    }

    // SIGKILL: the process ends wherever it is.
    void Kill()
    {
        if (_pid <= 0) return;
        kill(_pid, SIGKILL);
        Reap();
    }

    // Closes its input and waits for it to end; the exit code, or -1 when it was killed.
    int Finish()
    {
        if (_in >= 0) close(_in);
        _in = -1;
        return Reap();
    }

    std::string Stderr() const
    {
        std::ifstream in(_stderrFile);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    int Reap()
    {
        int status = 0;
        while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {}
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t _pid = -1;
    int _in = -1;
    int _out = -1;
    std::string _buffer;
    std::filesystem::path _stderrFile;
};

} // namespace AppTests
