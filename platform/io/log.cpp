#include "platform/io/log.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

namespace hh {
namespace {

struct SinkEntry {
    std::uint64_t id;
    std::shared_ptr<LogSink> sink;
};

// One recursive lock orders every line across threads and lets a sink call back into the log.
struct LogState {
    std::recursive_mutex mutex;
    std::vector<SinkEntry> sinks;
    std::uint64_t nextId = 1;
    bool toStderr = true;
};

LogState& State() {
    static LogState* state = new LogState;  // never destroyed: logging stays valid during exit
    return *state;
}

// Set while this thread runs sinks, so a line logged from a sink goes to stderr only.
thread_local bool tInsideSink = false;

void WriteStderr(const std::string& line) {
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // nowhere left to report a broken stderr
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

bool StillInstalled(const std::vector<SinkEntry>& sinks, std::uint64_t id) {
    for (const SinkEntry& e : sinks)
        if (e.id == id) return true;
    return false;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }

void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        std::string line;
        line.reserve(text.size() + 10);
        if (level == LogLevel::Warning) line += "warning: ";
        line += text;
        line += '\n';
        WriteStderr(line);
    }
    if (tInsideSink || s.sinks.empty()) return;
    // A sink may add or remove sinks, so walk a snapshot and skip any removed meanwhile.
    std::vector<SinkEntry> snapshot = s.sinks;
    tInsideSink = true;
    for (const SinkEntry& e : snapshot) {
        if (!StillInstalled(s.sinks, e.id)) continue;
        try {
            (*e.sink)(level, text);
        } catch (...) {
            // A throwing sink must not take the logging thread down with it.
        }
    }
    tInsideSink = false;
}

std::uint64_t Log::AddSink(LogSink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::uint64_t id = s.nextId++;
    s.sinks.push_back({id, std::make_shared<LogSink>(std::move(sink))});
    return id;
}

void Log::RemoveSink(std::uint64_t id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
        if (it->id == id) {
            s.sinks.erase(it);
            return;
        }
    }
}

bool Log::SetStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    bool previous = s.toStderr;
    s.toStderr = enabled;
    return previous;
}

ScopedLogCapture::ScopedLogCapture(bool quiet) : quiet_(quiet) {
    if (quiet_) previousStderr_ = Log::SetStderr(false);
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sinkId_);
    if (quiet_) Log::SetStderr(previousStderr_);
}

std::vector<LogLine> ScopedLogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool ScopedLogCapture::Contains(std::string_view text) const { return CountMatching(nullptr, text) > 0; }

bool ScopedLogCapture::Contains(LogLevel level, std::string_view text) const {
    return CountMatching(&level, text) > 0;
}

int ScopedLogCapture::Count(std::string_view text) const { return CountMatching(nullptr, text); }

int ScopedLogCapture::Count(LogLevel level, std::string_view text) const { return CountMatching(&level, text); }

void ScopedLogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

int ScopedLogCapture::CountMatching(const LogLevel* level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const LogLine& line : lines_) {
        if (level && line.level != *level) continue;
        if (line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace hh
