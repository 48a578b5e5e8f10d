/*
 * Copies log lines into a size-capped file. Open moves the old file aside, writes the header and
 * installs a Log sink that feeds Write. Write stamps each line, appends it, and keeps the same
 * bytes in memory as head_ and tail_. When the total would pass the cap, Write drops old tail
 * lines and Rewrite builds the file again from memory. mutex_ guards this state once the sink is
 * installed, and after a failed write failed_ turns later lines away.
 */
#include "platform/io/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/io/files.h"

namespace hh {

namespace {

constexpr std::size_t kMaxLineBytes = 4096;  // a longer line is cut there, so one line cannot fill the file

std::string Marker(std::uint64_t dropped) {
    return "[... " + std::to_string(dropped) + " line(s) left out to keep this log small ...]\n";
}

}  // namespace

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, const std::string& previousPath,
                                       std::string_view header, std::string* error) {
    return Open(path, previousPath, header, error, Limits{});
}

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, const std::string& previousPath,
                                       std::string_view header, std::string* error, Limits limits) {
    if (!CreateFolders(ParentFolder(path), error)) return nullptr;
    // The last run's log stays for a player who restarted before sending it. Failing that, this
    // run's log still matters more: it replaces the old one below, and says so.
    std::string kept;
    // ENOENT only means there was no earlier log. Any other failure waits in `kept` until the sink
    // is installed, so that the warning lands in the new file too.
    if (::rename(path.c_str(), previousPath.c_str()) != 0 && errno != ENOENT)
        kept = "the last run's log was not kept as " + previousPath + ": " + std::strerror(errno);
    // O_APPEND matters to Rewrite: ftruncate does not move the file offset, so without it the next
    // write would start at the old position and leave a gap of zero bytes.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = "cannot write the log file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // The object owns fd from here on, so the early return below closes it through the destructor;
    // sinkId_ is still 0 then and no sink is removed.
    std::unique_ptr<LogFile> file(new LogFile(fd, path, limits));
    std::string first(header.substr(0, kMaxLineBytes));
    first += '\n';
    file->head_ = first;
    if (!file->Append(first)) {
        if (error) *error = "cannot write the log file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    LogFile* self = file.get();
    file->sinkId_ = Log::AddSink([self](LogLevel level, std::string_view text) { self->Write(level, text); });
    if (!kept.empty()) Log::Warning(kept);
    return file;
}

LogFile::LogFile(int fd, std::string path, Limits limits)
    : fd_(fd), path_(std::move(path)), limits_(limits), start_(std::chrono::steady_clock::now()) {}

LogFile::~LogFile() {
    // The sink goes before the descriptor: RemoveSink takes the log's lock, so another thread's
    // line has finished with fd_ by the time it is closed.
    if (sinkId_) Log::RemoveSink(sinkId_);
    if (fd_ >= 0) ::close(fd_);
}

void LogFile::Write(LogLevel level, std::string_view text) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%9.3f] ", seconds);
    std::string line = stamp;
    if (level == LogLevel::Warning) line += "warning: ";
    // The limit counts bytes of `text`, before each line break grows to three characters. A text
    // of 5000 bytes keeps 4096 and gets the " [cut]" mark.
    const std::string_view body = text.substr(0, kMaxLineBytes);
    for (char c : body) {
        if (c == '\n') line += " / ";
        else if (c != '\r') line += c;
    }
    if (body.size() < text.size()) line += " [cut]";
    line += '\n';

    std::lock_guard lock(mutex_);
    if (failed_) return;
    if (!headClosed_ && head_.size() + line.size() <= limits_.headBytes) {
        head_ += line;
    } else {
        // The head stays closed even if a later, shorter line would fit; otherwise that line would
        // land before older ones already in the tail.
        headClosed_ = true;
        tail_ += line;
        const std::size_t size =
            head_.size() + (droppedLines_ ? Marker(droppedLines_).size() : 0) + tail_.size();
        if (size > limits_.maxBytes) {
            // Drop the oldest lines after the head, down to the tail's share, and write the file anew.
            std::size_t cut = 0;
            // With the default limits and a full head, a file passing 256 KiB falls to about 96
            // KiB, so some 160 KiB of new lines fit before the next rewrite.
            while (tail_.size() - cut > limits_.tailBytes) {
                const std::size_t end = tail_.find('\n', cut);
                if (end == std::string::npos || end + 1 >= tail_.size()) break;  // the newest line stays
                cut = end + 1;
                ++droppedLines_;
            }
            tail_.erase(0, cut);
            // tail_ already holds the new line, so Rewrite has written it; going on to Append
            // would write it twice.
            if (!Rewrite()) failed_ = true;
            return;
        }
    }
    if (!Append(line)) failed_ = true;
}

bool LogFile::Append(std::string_view bytes) {
    std::string error;
    if (WriteAll(fd_, bytes.data(), bytes.size(), &error)) return true;
    // Not through Log: that would come back here.
    std::fprintf(stderr, "warning: the log file stops here: %s\n", error.c_str());
    return false;
}

bool LogFile::Rewrite() {
    if (::ftruncate(fd_, 0) != 0) {
        std::fprintf(stderr, "warning: the log file stops here: %s: %s\n", path_.c_str(), std::strerror(errno));
        return false;
    }
    return Append(head_ + Marker(droppedLines_) + tail_);
}

}  // namespace hh
