#include "platform/io/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>

namespace hh {
namespace {

// GNU strerror_r may return a static string instead of filling the buffer; the XSI one (other C
// libraries) fills it and returns 0.
[[maybe_unused]] const char* StrerrorResult(const char* text, const char*) { return text; }
[[maybe_unused]] const char* StrerrorResult(int failed, const char* buffer) { return failed ? "unknown error" : buffer; }

std::string ErrnoText(int err) {
    char buffer[256] = "";
    return std::string(StrerrorResult(strerror_r(err, buffer, sizeof buffer), buffer));
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

void SetErrnoError(std::string* error, std::string_view what, const std::string& path, int err) {
    if (error) *error = std::string(what) + " " + path + ": " + ErrnoText(err);
}

std::mutex gOverrideMutex;
std::string gOverride;

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string TrimTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A temp name beside `path`, hidden, unique across threads and processes with high odds.
std::string TempNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    std::string folder = ParentFolder(path);
    std::string base = std::filesystem::path(path).filename().string();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%08x", static_cast<long>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned>(random()));
    return JoinPath(folder, "." + base + suffix);
}

bool SyncFolder(const std::string& folder, std::string* error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetErrnoError(error, "cannot open folder", folder, errno);
        return false;
    }
    bool ok = true;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        // EINVAL/ENOTSUP: this file system has no folder sync; the rename is as durable as it gets.
        SetErrnoError(error, "cannot flush folder", folder, errno);
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool PathTaken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Renames without replacing: false with errno EEXIST when `to` exists.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
    // No atomic no-replace rename here: a hard link refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    // File systems without hard links: check, then rename (only racy against another writer).
    if (PathTaken(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string DataFolder() {
    {
        std::lock_guard lock(gOverrideMutex);
        if (!gOverride.empty()) return gOverride;
    }
    std::string own = EnvOrEmpty("HOLLOW_HOUSE_DATA");
    if (!own.empty()) return TrimTrailingSlashes(own);
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') return JoinPath(TrimTrailingSlashes(xdg), "hollow-house");
    std::string home = EnvOrEmpty("HOME");
    if (home.empty()) home = ".";  // no home at all (a bare service account): stay beside the game
    return JoinPath(TrimTrailingSlashes(home), ".local/share/hollow-house");
}

void SetDataFolderOverride(std::string path) {
    std::lock_guard lock(gOverrideMutex);
    gOverride = path.empty() ? std::string() : TrimTrailingSlashes(std::move(path));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string ParentFolder(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

bool CreateFolders(const std::string& path, std::string* error) {
    if (path.empty()) {
        SetError(error, "cannot create a folder with an empty name");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::error_code statError;
    if (std::filesystem::is_directory(path, statError)) return true;
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    SetError(error, "cannot create folder " + path + ": " + ec.message());
    return false;
}

bool MatchGlob(std::string_view pattern, std::string_view name) {
    // Greedy scan with one backtrack point (the last '*'): linear in practice, never exponential.
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern, std::string* error) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        if (errno != ENOENT) SetErrnoError(error, "cannot list folder", folder, errno);
        return names;
    }
    int dirFd = ::dirfd(dir);
    while (true) {
        errno = 0;
        struct dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) SetErrnoError(error, "cannot list folder", folder, errno);
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !MatchGlob(pattern, name)) continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, 0) != 0) continue;  // vanished, or a dangling link
        if (S_ISREG(st.st_mode)) names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadFile(const std::string& path, std::string* out, std::string* error, bool* missing) {
    out->clear();
    if (missing) *missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        if (missing) *missing = (err == ENOENT || err == ENOTDIR);
        SetErrnoError(error, "cannot open", path, err);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            SetError(error, "cannot read " + path + ": it is a folder");
            return false;
        }
        if (S_ISREG(st.st_mode) && st.st_size > 0) out->reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            out->clear();
            SetErrnoError(error, "cannot read", path, err);
            return false;
        }
        out->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    if (path.empty() || path.back() == '/') {
        SetError(error, "cannot write \"" + path + "\": not a file name");
        return false;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempNameFor(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            SetErrnoError(error, "cannot create temp file for", path, errno);
            return false;
        }
    }
    if (fd < 0) {
        SetError(error, "cannot create temp file for " + path + ": every temp name is taken");
        return false;
    }
    std::string why;
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), &why) && SyncFile(fd, &why);
    ok = CloseFile(fd, ok ? &why : nullptr) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        SetErrnoError(&why, "cannot replace", path, errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        SetError(error, "cannot write " + path + " (" + why + ")");
        return false;
    }
    if (!SyncFolder(ParentFolder(path), &why)) {
        SetError(error, "wrote " + path + " but " + why);
        return false;
    }
    return true;
}

int CreateFileExclusive(const std::string& path, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            SetError(error, "cannot create " + path + ": the name is already taken");
        else
            SetErrnoError(error, "cannot create", path, errno);
    }
    return fd;
}

bool WriteAll(int fd, const void* data, std::size_t size, std::string* error) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                struct pollfd pfd = {fd, POLLOUT, 0};
                if (::poll(&pfd, 1, -1) < 0 && errno != EINTR) {
                    SetErrnoError(error, "cannot wait to write to fd", std::to_string(fd), errno);
                    return false;
                }
                continue;
            }
            SetErrnoError(error, "cannot write to fd", std::to_string(fd), errno);
            return false;
        }
        if (n == 0) {  // a write that makes no progress would loop forever
            SetError(error, "cannot write to fd " + std::to_string(fd) + ": no progress");
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncFile(int fd, std::string* error) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        SetErrnoError(error, "cannot flush fd", std::to_string(fd), errno);
        return false;
    }
    return true;
}

bool CloseFile(int fd, std::string* error) {
    if (fd < 0) return true;
    // Linux frees the descriptor even when close fails (EINTR included): never retry.
    if (::close(fd) != 0 && errno != EINTR) {
        SetErrnoError(error, "cannot close fd", std::to_string(fd), errno);
        return false;
    }
    return true;
}

bool MoveAsideNoReplace(const std::string& path, const std::string& target, std::string* movedTo,
                        std::string* error) {
    for (int n = 0; n < 10000; ++n) {
        std::string candidate = n == 0 ? target : target + "-" + std::to_string(n);
        if (RenameNoReplace(path, candidate)) {
            if (movedTo) *movedTo = candidate;
            return true;
        }
        if (errno != EEXIST) {
            SetErrnoError(error, "cannot move " + path + " to", candidate, errno);
            return false;
        }
    }
    SetError(error, "cannot move " + path + " aside: every name " + target + "-N is taken");
    return false;
}

}  // namespace hh
