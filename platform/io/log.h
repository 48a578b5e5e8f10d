// The runtime's log: one line per call, to stderr and to every installed sink.
//
//   hh::Log::Info("scene 2 loaded");                 // stderr: "scene 2 loaded"
//   hh::Log::Warning("unknown clip \"Open\"");       // stderr: "warning: unknown clip "Open""
//
//   hh::ScopedLogCapture capture;                    // in a test: records every line while alive
//   ...
//   EXPECT_TRUE(capture.Contains("unknown clip"));
//
// Every call is safe from any thread. A line is written to stderr with one write() and handed to
// each sink whole, and all sinks see lines in the same order. Sinks run on the logging thread
// while the log's lock is held, so keep them short; a sink may log (that line reaches stderr only,
// so a sink cannot recurse into itself) and may add or remove sinks.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

enum class LogLevel { Info, Warning };

// Receives one complete line (no trailing newline, no "warning: " prefix).
using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    // Writes a log line.
    static void Info(std::string_view text);
    // Writes a warning line; stderr shows it as "warning: <text>".
    static void Warning(std::string_view text);
    // Writes a line of the given level.
    static void Write(LogLevel level, std::string_view text);

    // Installs a sink; returns its id (never 0). The sink is called until RemoveSink(id).
    static std::uint64_t AddSink(LogSink sink);
    // Removes a sink; once this returns the sink is never called again (unless called from
    // inside that very sink, which finishes its current line). Unknown ids are ignored.
    static void RemoveSink(std::uint64_t id);

    // Turns the stderr copy on or off (sinks are unaffected); returns the previous setting.
    static bool SetStderr(bool enabled);
};

// One recorded line.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Records every line logged while it is alive (from any thread). For tests.
class ScopedLogCapture {
public:
    // Starts recording; with quiet = true, stderr is silenced until this capture ends.
    explicit ScopedLogCapture(bool quiet = false);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    // Every line recorded so far, in order.
    std::vector<LogLine> Lines() const;
    // True when some recorded line contains `text` (substring match, any level).
    bool Contains(std::string_view text) const;
    // True when some recorded line of `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    // Number of recorded lines that contain `text` (any level).
    int Count(std::string_view text) const;
    // Number of recorded lines of `level` that contain `text`.
    int Count(LogLevel level, std::string_view text) const;
    // Forgets the lines recorded so far.
    void Clear();

private:
    int CountMatching(const LogLevel* level, std::string_view text) const;

    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::uint64_t sinkId_ = 0;
    bool quiet_ = false;
    bool previousStderr_ = true;
};

}  // namespace hh
