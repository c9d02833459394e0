// The engine's log sink. Every layer writes here; tests and the headless
// runner capture what was written. Thread-safe: workers and native threads
// may log too.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Stage
{

enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error,
    Exception,
};

const char* LogLevelName(LogLevel level);

struct LogLine
{
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log
{
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }

    // Lines at or above this level also go to standard error (default: Warning;
    // the environment variable VOXMIRE_LOG=debug|info|warning|error|off changes it).
    static void SetEchoLevel(LogLevel level);
    static void SetEchoOff();

    // Every line is kept in a ring of the last 10,000 until taken.
    static std::vector<LogLine> Take();
    static std::vector<LogLine> Peek();
    static void Clear();
};

// Collects what is logged while it lives (tests). Nested captures each see every line.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Number of lines containing text (at the given level, or any level).
    std::size_t Count(std::string_view text) const;
    std::size_t Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    friend class Log;
    void Append(const LogLine& line);
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
};

} // namespace Stage
