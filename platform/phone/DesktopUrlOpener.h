// The desktop's opener of links. Every link asked for is checked and recorded
// (what the runner and the tests read back); with a program set (the window
// sets "xdg-open") an accepted link is handed to that program as its one
// argument, started with posix_spawnp and no shell, its input and output on
// /dev/null. Nothing the player typed can become a command: the link is never
// parsed by a shell, and only web and mail links written with the characters
// of a percent-encoded URL are accepted (no spaces, quotes, dollar signs,
// back-quotes, brackets or control characters; never starting with "-").
// Started programs are reaped without waiting, at the next link and when the
// opener goes. Main thread only.
#pragma once

#include "platform/phone/IUrlOpener.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace Phone
{

class DesktopUrlOpener final : public IUrlOpener
{
public:
    // program: the system's opener, looked up on PATH; empty: links are only recorded.
    explicit DesktopUrlOpener(std::string program = {}) : _program(std::move(program)) {}
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    void SetProgram(std::string program) { _program = std::move(program); }
    const std::string& Program() const { return _program; }

    bool OpenURL(const std::string& url) override;

    // Whether the link may leave the game: an http, https or mailto link of URL characters only.
    static bool IsAcceptable(std::string_view url);

    // The accepted links, oldest first (also those only recorded).
    const std::vector<std::string>& Opened() const { return _opened; }
    // Waits for every started program to end (tests); returns how many ended with status 0.
    int WaitForPrograms();

private:
    void Reap();

    std::string _program;
    std::vector<std::string> _opened;
    std::vector<pid_t> _running;
};

} // namespace Phone
