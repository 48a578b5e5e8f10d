// A log file a player can send: this run's log lines in the data folder, kept small.
//
//   std::string error;
//   auto file = hh::LogFile::Open(JoinPath(folder, "house.log"), JoinPath(folder, "house-previous.log"),
//                                 "Hollow House 1.0, started ...", &error);
//   if (!file) hh::Log::Warning(error);     // the game goes on without one
//   ...                                     // every hh::Log line now lands in the file too
//   file->Write(hh::LogLevel::Warning, "cannot open a window");   // a line printed some other way
//
// Opening moves the last run's file aside as the previous one (replacing the one before), so a
// player who starts the game again after a crash still has the crashed run's log. Each line
// carries the seconds since the file was opened: "[   12.345] scene 2 loaded",
// "[   12.400] warning: ...". The file never grows past `maxBytes`: when it would, the middle goes
// — the first `headBytes` (how the run began) and the latest lines (at least `tailBytes` of them)
// stay, with one line saying how many were left out. A write that fails (a full disk) ends the
// file's writing with one line on stderr; the game never stops for its log.
//
// Safe from any thread; the file stops receiving lines when the object goes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/io/log.h"

namespace hh {

class LogFile {
public:
    struct Limits {
        std::size_t maxBytes = 256 * 1024;  // the file's size cap
        std::size_t headBytes = 32 * 1024;  // kept from the start of the run
        std::size_t tailBytes = 64 * 1024;  // kept of the latest lines when the middle is dropped
    };

    // Opens (creating its folder) `path` for this run, after moving an existing one to
    // `previousPath`; `header` is the first line. Null and *error on failure. Refuses to write
    // through a symlink at `path`.
    static std::unique_ptr<LogFile> Open(const std::string& path, const std::string& previousPath,
                                         std::string_view header, std::string* error);
    static std::unique_ptr<LogFile> Open(const std::string& path, const std::string& previousPath,
                                         std::string_view header, std::string* error, Limits limits);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Adds a line (a line break inside `text` is written as " / ").
    void Write(LogLevel level, std::string_view text);
    const std::string& path() const { return path_; }

private:
    LogFile(int fd, std::string path, Limits limits);
    bool Append(std::string_view bytes);
    bool Rewrite();

    std::mutex mutex_;
    int fd_ = -1;
    std::string path_;
    Limits limits_;
    std::chrono::steady_clock::time_point start_;
    std::string head_;              // the run's first lines, as in the file
    std::string tail_;              // the lines after the head, as in the file
    bool headClosed_ = false;       // a line did not fit the head: every later one goes to the tail
    std::uint64_t droppedLines_ = 0;
    bool failed_ = false;
    std::uint64_t sinkId_ = 0;
};

}  // namespace hh
