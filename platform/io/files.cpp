/*
 * Does the file system work through POSIX calls: finds the data folder, lists and reads files, and
 * puts new content in place through a temp file. WriteFileAtomic takes a name from TempNameFor,
 * then writes, syncs, closes, renames and syncs the folder, in that order; RemoveStaleTempFiles
 * later recognises leftovers by the same name shape. RenameNoReplaceErrno hands its reason to
 * RenameNoReplace and MoveAsideNoReplace through errno, so no other system call may come between
 * it and their test. State shared between threads is the override string, under its mutex, and the
 * atomic temp name counter.
 */
#include "platform/io/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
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
// The type strerror_r returns picks the overload at compile time, and the attribute keeps the
// other one from drawing an unused warning.
[[maybe_unused]] const char* StrerrorResult(int failed, const char* buffer) { return failed ? "unknown error" : buffer; }

std::string ErrnoText(int err) {
    char buffer[256] = "";
    return std::string(StrerrorResult(strerror_r(err, buffer, sizeof buffer), buffer));
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Takes the error code as an argument because the string building here may itself change errno.
void SetErrnoError(std::string* error, std::string_view what, const std::string& path, int err) {
    if (error) *error = std::string(what) + " " + path + ": " + ErrnoText(err);
}

std::mutex gOverrideMutex;
std::string gOverride;

// Unset and empty both come back as an empty string, so DataFolder needs only one test for each
// variable.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Stops at one character so that the root "/" survives; "data//" becomes "data".
std::string TrimTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A rename changes the folder's entries, not the file's data, so the file's own fsync does not
// make the new name durable. This one does.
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

// lstat does not follow links, so a dangling symlink counts as taken. So does a name that cannot
// be examined (EACCES, say): in doubt the caller must not rename over it.
bool PathTaken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Renames without replacing: false with errno EEXIST when `to` exists.
bool RenameNoReplaceErrno(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These three mean that the kernel or file system lacks the flag, so the fallback below is
    // tried. Any other error, EEXIST included, is final and stays in errno for the caller.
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
        // errno still holds the failure of link here, and the callers recognise a taken name by
        // EEXIST alone.
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string DataFolder() {
    {
        std::lock_guard lock(gOverrideMutex);
        // The copy is made while the lock is held, so a concurrent SetDataFolderOverride cannot
        // change the string halfway through.
        if (!gOverride.empty()) return gOverride;
    }
    std::string own = EnvOrEmpty("HOLLOW_HOUSE_DATA");
    if (!own.empty()) return TrimTrailingSlashes(own);
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') return JoinPath(TrimTrailingSlashes(xdg), "hollow-house");
    std::string home = EnvOrEmpty("HOME");
    if (home.empty()) home = ".";  // no home at all (a bare service account): stay beside the game
    // A HOME of "/" gives "/.local/share/hollow-house", since neither helper drops or doubles the
    // root slash.
    return JoinPath(TrimTrailingSlashes(home), ".local/share/hollow-house");
}

void SetDataFolderOverride(std::string path) {
    std::lock_guard lock(gOverrideMutex);
    // An override of "/" stays "/", so gOverride is empty exactly when no override is set, which
    // is what DataFolder tests.
    gOverride = path.empty() ? std::string() : TrimTrailingSlashes(std::move(path));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", so the result can always be
// opened as a folder name, as SyncFolder needs.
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
    // The state afterwards decides, not the error from creating: a folder that was there already,
    // or that another process made at the same moment, is a success.
    if (std::filesystem::is_directory(path, statError)) return true;
    // Without a reason of its own, the message would end in the text for "no error".
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    SetError(error, "cannot create folder " + path + ": " + ec.message());
    return false;
}

bool MatchGlob(std::string_view pattern, std::string_view name) {
    // Greedy scan with one backtrack point (the last '*'): linear in practice, never exponential.
    size_t p = 0, n = 0;
    // starP is the place of the last '*' in the pattern, starN the place in the name where the run
    // it swallows currently ends.
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // The star is tested before the literal match, so a '*' in the name cannot use up the
        // pattern's star as an ordinary character.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Mismatch: let the last star swallow one more character and try again behind it. For
            // "a*bc" and "abbc", 'c' fails against the second 'b', starN goes from 1 to 2, and
            // "bc" then matches the rest.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so anything left in the pattern other than stars means no match: "ab"
    // does not match "a".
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
        // readdir returns null both at the end and on failure; only an errno cleared before each
        // call tells them apart.
        errno = 0;
        struct dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) SetErrnoError(error, "cannot list folder", folder, errno);
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !MatchGlob(pattern, name)) continue;
        struct stat st;
        // Looks the name up relative to the open folder, so a folder renamed meanwhile does not
        // matter. Flag 0 follows symlinks, which lets a link to a regular file count.
        if (::fstatat(dirFd, entry->d_name, &st, 0) != 0) continue;  // vanished, or a dangling link
        if (S_ISREG(st.st_mode)) names.emplace_back(name);
    }
    ::closedir(dir);
    // readdir gives names in no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// For error messages, once S_ISREG has already said no.
const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

bool ReadFile(const std::string& path, std::string* out, std::string* error, bool* missing, std::size_t maxBytes,
              bool* tooLarge) {
    // Cleared before anything can fail, so the early returns need not touch it again.
    out->clear();
    if (missing) *missing = false;
    if (tooLarge) *tooLarge = false;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        // ENOTDIR means that a part of the path is not a folder, as in "prefs.txt/x" where
        // prefs.txt is a file; nothing can exist under that name either.
        if (missing) *missing = (err == ENOENT || err == ENOTDIR);
        if (err == EISDIR)
            SetError(error, "cannot read " + path + ": it is a folder");
        else
            SetErrnoError(error, "cannot open", path, err);
        return false;
    }
    struct stat st;
    // Examines the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        SetErrnoError(error, "cannot read", path, err);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "cannot read " + path + ": it is " + KindOfFile(st.st_mode) + ", not a regular file");
        return false;
    }
    // Closes the descriptor and returns false, so each use must return at once.
    auto refuseSize = [&] {
        ::close(fd);
        out->clear();
        if (tooLarge) *tooLarge = true;
        SetError(error, "cannot read " + path + ": larger than the limit of " + std::to_string(maxBytes) + " bytes");
        return false;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return refuseSize();
    // A regular file never blocks; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The size check above bounds this at maxBytes, so a huge file cannot cause a huge allocation.
    out->reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may overwrite errno.
            int err = errno;
            ::close(fd);
            out->clear();
            SetErrnoError(error, "cannot read", path, err);
            return false;
        }
        // The file may grow while we read it (or lie about its size, as some /proc files do).
        if (out->size() + static_cast<size_t>(n) > maxBytes) return refuseSize();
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
    // Only EEXIST leads to another round, each with a fresh name; any other failure would most
    // likely repeat and is reported at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempNameFor(path);
        // O_EXCL guarantees that the file is new, so another writer's temp file is never opened.
        // The umask narrows 0666.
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
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // pointing at incomplete content.
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), &why) && SyncFile(fd, &why);
    // CloseFile stands first so that it runs even after a failed write. It gets null then, which
    // keeps the first reason in `why`.
    ok = CloseFile(fd, ok ? &why : nullptr) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        SetErrnoError(&why, "cannot replace", path, errno);
        ok = false;
    }
    // Up to here `path` still has its old content, so removing the temp file undoes everything.
    if (!ok) {
        ::unlink(temp.c_str());
        SetError(error, "cannot write " + path + " (" + why + ")");
        return false;
    }
    // The new content is already in place by now: false from here means only that it may not
    // survive a power cut, not that the old content is still there.
    if (!SyncFolder(ParentFolder(path), &why)) {
        SetError(error, "wrote " + path + " but " + why);
        return false;
    }
    return true;
}

// The process id separates processes, the counter separates calls within one, and the random part
// covers a process id used again later. "saves/prefs.txt" may give
// "saves/.prefs.txt.tmp-4321-0-0a1b2c3d". ParseTempSuffix must follow any change to this format.
std::string TempNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // One generator per thread, since the engine has no locking of its own.
    thread_local std::mt19937 random{std::random_device{}()};
    std::string folder = ParentFolder(path);
    std::string base = std::filesystem::path(path).filename().string();
    // The longest suffix has 45 characters: 5 for ".tmp-", 20 for a 64-bit long, 10 for the
    // counter, 8 hex digits and two dashes.
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%08x", static_cast<long>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned>(random()));
    return JoinPath(folder, "." + base + suffix);
}

namespace {

// The "<pid>-<n>-<8 hex>" TempNameFor puts after ".tmp-"; *pid receives the writer's process id.
bool ParseTempSuffix(std::string_view suffix, long* pid) {
    size_t dash1 = suffix.find('-');
    size_t dash2 = dash1 == std::string_view::npos ? dash1 : suffix.find('-', dash1 + 1);
    if (dash2 == std::string_view::npos) return false;
    auto digits = [](std::string_view s, bool hex) {
        // The largest 64-bit long has 19 digits, so longer runs are refused before strtol sees
        // them.
        if (s.empty() || s.size() > 19) return false;
        for (char c : s)
            if (!(c >= '0' && c <= '9') && !(hex && c >= 'a' && c <= 'f')) return false;
        return true;
    };
    std::string_view p = suffix.substr(0, dash1), n = suffix.substr(dash1 + 1, dash2 - dash1 - 1),
                     r = suffix.substr(dash2 + 1);
    // A third dash ends up in `r` and fails the digit test, so exactly three parts are accepted.
    if (!digits(p, false) || !digits(n, false) || r.size() != 8 || !digits(r, true)) return false;
    *pid = std::strtol(std::string(p).c_str(), nullptr, 10);
    // RemoveStaleTempFiles passes this to kill, where zero or a negative number would address a
    // process group.
    return *pid > 0;
}

bool TempNameOf(std::string_view name, std::string_view baseGlob, long* pid) {
    constexpr std::string_view kMark = ".tmp-";
    if (name.size() < 2 || name[0] != '.') return false;
    // Searches from the end, so a base name that itself contains ".tmp-" is still split at the
    // right place.
    size_t mark = name.rfind(kMark);
    // A mark below 2 would leave no base name between the leading dot and the mark.
    if (mark == std::string_view::npos || mark < 2) return false;
    // In ".prefs.txt.tmp-12-0-0a1b2c3d" the mark is at 10, so the 9 characters from 1 on,
    // "prefs.txt", are matched against the glob.
    return ParseTempSuffix(name.substr(mark + kMark.size()), pid) && MatchGlob(baseGlob, name.substr(1, mark - 1));
}

}  // namespace

bool IsTempName(std::string_view name, std::string_view baseGlob) {
    long pid = 0;
    return TempNameOf(name, baseGlob, &pid);
}

// Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves it gone;
// EPERM, for instance, means that it runs under another user, and its file stays.
int RemoveStaleTempFiles(const std::string& folder, std::string_view baseGlob) {
    int removed = 0;
    for (const std::string& name : ListFiles(folder, "." + std::string(baseGlob) + ".tmp-*")) {
        long pid = 0;
        // The listing pattern accepts anything after ".tmp-"; this stricter test keeps foreign
        // files from being deleted.
        if (!TempNameOf(name, baseGlob, &pid)) continue;
        // A writer still running may be about to move its file into place. (A reused process id
        // only keeps a stale file a while longer.)
        if (pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (::unlink(JoinPath(folder, name).c_str()) == 0) ++removed;
    }
    return removed;
}

bool RenameNoReplace(const std::string& from, const std::string& to, bool* taken, std::string* error) {
    if (taken) *taken = false;
    if (RenameNoReplaceErrno(from, to)) return true;
    if (errno == EEXIST) {
        if (taken) *taken = true;
        SetError(error, "cannot move " + from + " to " + to + ": the name is already taken");
    } else {
        SetErrnoError(error, "cannot move " + from + " to", to, errno);
    }
    return false;
}

// The caller owns the descriptor and must close it. O_CREAT with O_EXCL tests and creates in one
// step, so of two callers racing for a name only one gets it.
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
                // Waits without a time limit until the descriptor takes more. An interrupted wait
                // just leads to another write attempt.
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
        // After a short write, say 4 of 10 bytes, the next round sends the 6 that remain.
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Unlike SyncFolder, this treats EINVAL as a failure: a file that cannot be synced must not be
// reported as durable.
bool SyncFile(int fd, std::string* error) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        SetErrnoError(error, "cannot flush fd", std::to_string(fd), errno);
        return false;
    }
    return true;
}

// The descriptor is gone afterwards whatever the result, so the caller must not use or close it
// again; another thread may already have been given the same number.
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
        // Tries "old", then "old-1" up to "old-9999". Attempting the rename itself finds the free
        // name, with no separate search beforehand.
        std::string candidate = n == 0 ? target : target + "-" + std::to_string(n);
        if (RenameNoReplaceErrno(path, candidate)) {
            if (movedTo) *movedTo = candidate;
            return true;
        }
        // Only a taken name is worth another try; a missing source, for example, would fail the
        // same way for every candidate.
        if (errno != EEXIST) {
            SetErrnoError(error, "cannot move " + path + " to", candidate, errno);
            return false;
        }
    }
    SetError(error, "cannot move " + path + " aside: every name " + target + "-N is taken");
    return false;
}

}  // namespace hh
