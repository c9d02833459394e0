/*
 * Keeps one log state for the whole process behind a mutex. Write echoes a line to standard error
 * if its level is high enough, copies it to each registered capture and then stores it in the
 * ring. A capture registers in its constructor and leaves in its destructor under that same mutex,
 * so Write cannot reach one that is gone. Write takes the state's mutex first and a capture's
 * second; code that holds a capture's mutex must not log, or the two could deadlock.
 */
#include "platform/stage/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <strings.h>

namespace Stage
{
namespace
{
constexpr std::size_t RingCapacity = 10000;

struct LogState
{
    std::mutex mutex;
    std::deque<LogLine> ring;
    std::vector<LogCapture*> captures;
    int echoLevel = -1; // -1: not read from the environment yet; 100: off
};

LogState& State()
{
    // Built on first use, so other static objects can log from their constructors.
    static LogState state;
    return state;
}

int EchoFromEnvironment()
{
    const char* env = std::getenv("VOXMIRE_LOG");
    if (env == nullptr) return static_cast<int>(LogLevel::Warning);
    if (strcasecmp(env, "debug") == 0) return static_cast<int>(LogLevel::Debug);
    if (strcasecmp(env, "info") == 0) return static_cast<int>(LogLevel::Info);
    if (strcasecmp(env, "warning") == 0) return static_cast<int>(LogLevel::Warning);
    if (strcasecmp(env, "error") == 0) return static_cast<int>(LogLevel::Error);
    // 100 is above each level, so no line passes the echo test.
    if (strcasecmp(env, "off") == 0) return 100;
    return static_cast<int>(LogLevel::Warning);
}
} // namespace

const char* LogLevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    // Reached only for a value outside the enum.
    return "info";
}

void Log::Write(LogLevel level, std::string_view text)
{
    LogLine line{level, std::string(text)};
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The environment is read at the first write, and only if no setter has chosen a level before
    // it.
    if (s.echoLevel < 0) s.echoLevel = EchoFromEnvironment();
    if (static_cast<int>(level) >= s.echoLevel)
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.text.c_str());
    for (auto* capture : s.captures) capture->Append(line);
    // Moved last, because the echo and the captures still need the text.
    s.ring.push_back(std::move(line));
    // One line goes in per call, so dropping one is enough to hold the limit.
    if (s.ring.size() > RingCapacity) s.ring.pop_front();
}

void Log::SetEchoLevel(LogLevel level)
{
    std::lock_guard lock(State().mutex);
    State().echoLevel = static_cast<int>(level);
}

void Log::SetEchoOff()
{
    std::lock_guard lock(State().mutex);
    State().echoLevel = 100;
}

std::vector<LogLine> Log::Take()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out(s.ring.begin(), s.ring.end());
    s.ring.clear();
    return out;
}

std::vector<LogLine> Log::Peek()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return {s.ring.begin(), s.ring.end()};
}

void Log::Clear()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.ring.clear();
}

LogCapture::LogCapture()
{
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Append(const LogLine& line)
{
    std::lock_guard lock(_mutex);
    _lines.push_back(line);
}

std::vector<LogLine> LogCapture::Lines() const
{
    std::lock_guard lock(_mutex);
    return _lines;
}

std::size_t LogCapture::Count(std::string_view text) const
{
    std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        // The search is case-sensitive, and a line counts once however often it holds the text.
        return l.text.find(text) != std::string::npos;
    }));
}

std::size_t LogCapture::Count(LogLevel level, std::string_view text) const
{
    std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    }));
}

void LogCapture::Clear()
{
    std::lock_guard lock(_mutex);
    _lines.clear();
}

} // namespace Stage
