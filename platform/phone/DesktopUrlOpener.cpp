/*
 * Checks a link byte by byte, records it and, when a program is set, starts that program with the
 * link as its argument. OpenURL first collects the programs that have ended, then lets
 * IsAcceptable decide; a link refused there is neither recorded nor handed on. The process id of a
 * started program stays in _running until Reap or WaitForPrograms has collected its exit status.
 */
#include "platform/phone/DesktopUrlOpener.h"

#include "platform/stage/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Phone
{

namespace
{
constexpr std::size_t LongestLink = 8192;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The characters a percent-encoded link needs, less those a shell or a script would read as its own.
bool IsLinkCharacter(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the NUL that ends its list, so a NUL byte needs its own test to be
    // refused.
    return std::strchr("-._~:/?#@!&+,;=%", c) != nullptr && c != '\0';
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
} // namespace

DesktopUrlOpener::~DesktopUrlOpener() { Reap(); }

bool DesktopUrlOpener::IsAcceptable(std::string_view url)
{
    if (url.empty() || url.size() > LongestLink) return false;
    std::size_t rest = 0;
    if (StartsWith(url, "https://")) rest = 8;
    else if (StartsWith(url, "http://")) rest = 7;
    else if (StartsWith(url, "mailto:")) rest = 7;
    else return false;
    if (rest >= url.size()) return false;
    for (std::size_t i = 0; i < url.size(); ++i)
    {
        if (!IsLinkCharacter(url[i])) return false;
        if (url[i] == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) return false;
    }
    return true;
}

bool DesktopUrlOpener::OpenURL(const std::string& url)
{
    Reap();
    if (!IsAcceptable(url))
    {
        Stage::Log::Warning("a link that is not a web or mail link of URL characters was not opened (" +
                            std::to_string(url.size()) + " bytes)");
        return false;
    }
    _opened.push_back(url);
    if (_program.empty())
    {
        Stage::Log::Info("link to open: " + url);
        return true;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = _program, argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // The error number is the return value, not errno; 0 means the program was started, not that
    // it opened the link.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        Stage::Log::Error("the system's opener " + _program + " could not be started: " + std::strerror(error));
        return false;
    }
    _running.push_back(pid);
    return true;
}

void DesktopUrlOpener::Reap()
{
    std::erase_if(_running, [](pid_t pid) {
        int status = 0;
        // waitpid gives 0 while the program still runs, which keeps it listed; with ECHILD there
        // is no child left to collect.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

int DesktopUrlOpener::WaitForPrograms()
{
    int succeeded = 0;
    for (const pid_t pid : _running)
    {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
    }
    _running.clear();
    return succeeded;
}

} // namespace Phone
