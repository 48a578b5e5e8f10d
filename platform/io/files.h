// Files and folders: the persistent data folder, listing, whole-file reads, atomic replacement
// and never-overwrite creation.
//
//   std::string prefsPath = hh::JoinPath(hh::DataFolder(), "prefs.txt");
//   std::string error;
//   if (!hh::WriteFileAtomic(prefsPath, text, &error)) hh::Log::Warning(error);
//
//   int fd = hh::CreateFileExclusive(path, &error);   // -1 if the name is taken: pick another
//   if (fd >= 0) { hh::WriteAll(fd, bytes, size, &error); hh::CloseFile(fd, &error); }
//
// Paths are plain strings (UTF-8 on every platform we ship). Functions that can fail return
// false (or -1) and put a one-line reason naming the path into *error; `error` may be null.
// All functions are safe to call from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

// The persistent data folder (no trailing slash), first found of: the override (the --data-dir
// flag), env HOLLOW_HOUSE_DATA, $XDG_DATA_HOME/hollow-house (absolute XDG_DATA_HOME only),
// $HOME/.local/share/hollow-house (HOME unset: relative to the working folder). Empty variables
// count as unset. The folder may not exist yet.
std::string DataFolder();
// Makes DataFolder() return `path`; an empty path removes the override.
void SetDataFolderOverride(std::string path);

// `folder` + "/" + `name`, without doubling a slash.
std::string JoinPath(std::string_view folder, std::string_view name);
// The folder part of `path` ("." for a bare file name).
std::string ParentFolder(std::string_view path);

// Creates `path` and any missing parents; true if it exists as a folder afterwards.
bool CreateFolders(const std::string& path, std::string* error);

// True when `name` matches `pattern`, where '*' matches any run of characters (also none) and
// every other character, '?' and '[' included, matches only itself.
bool MatchGlob(std::string_view pattern, std::string_view name);
// Sorted names (not paths) of the regular files directly in `folder` (symlinks to regular files
// count, names starting with '.' too; subfolders are not entered) that match `pattern`. A missing folder lists as empty with
// no error; a folder that cannot be read gives an empty list and an error.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern,
                                   std::string* error = nullptr);

// The most ReadFile reads unless told otherwise: far beyond any file the game ships, small
// enough that a wrong path (a link to /dev/zero, a disk image) fails quickly instead of eating
// memory.
constexpr std::size_t kMaxReadBytes = std::size_t(64) << 20;

// Reads the whole file into *out. Only a regular file (or a symlink to one) of at most `maxBytes`
// bytes is read: a folder, a FIFO, a device or a socket is refused at once without blocking or
// reading it, and so is a bigger file (*tooLarge, if given, is set then), each with an error
// naming the path. On failure *out is empty; *missing (if given) is set when the failure is
// that the file does not exist. Every file the game reads goes through here.
bool ReadFile(const std::string& path, std::string* out, std::string* error, bool* missing = nullptr,
              std::size_t maxBytes = kMaxReadBytes, bool* tooLarge = nullptr);
// Replaces `path` with `bytes` so that readers, and the file after a crash or power cut, show
// either the old or the new content complete: temp file in the same folder, fsync, rename,
// fsync of the folder. The folder must exist. No temp file is left behind on failure.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error);

// Creates a new file for writing and returns its descriptor, or -1 if it cannot, including
// when anything (a file, a folder, even a dangling symlink) already has that name.
int CreateFileExclusive(const std::string& path, std::string* error);
// Writes all `size` bytes to `fd`, retrying short writes, EINTR and (for non-blocking fds)
// EAGAIN until done or a real error.
bool WriteAll(int fd, const void* data, std::size_t size, std::string* error);
// Flushes `fd` to the disk (fsync).
bool SyncFile(int fd, std::string* error);
// Closes `fd`; reports a close error (a late write error on some file systems). fd < 0 is a no-op.
bool CloseFile(int fd, std::string* error);

// Renames `from` to `to` only if nothing has the name `to` yet (atomically where the file system
// can: a kill or a second writer never sees `to` half made or replaced). When the name is taken
// returns false with *taken set (if given) and `from` left as it was.
bool RenameNoReplace(const std::string& from, const std::string& to, bool* taken, std::string* error);

// A hidden temporary name beside `path` for writing it whole before moving it into place:
// ".<name>.tmp-<pid>-<n>-<random>". Unique across threads and processes with high odds.
std::string TempNameFor(const std::string& path);
// Removes, in `folder`, our temporary files (named by TempNameFor) whose file name matched
// `baseGlob` (MatchGlob, e.g. "prefs.txt" or "screen_*") and whose writing process is gone: what
// a kill or power cut left behind. Files of a process still running, and every name of any other
// shape, are left alone. Returns how many were removed.
int RemoveStaleTempFiles(const std::string& folder, std::string_view baseGlob);
// True when `name` (a file name, no folder) is one TempNameFor makes for a base matching `baseGlob`.
bool IsTempName(std::string_view name, std::string_view baseGlob);

// Renames `path` to `target`, or `target`-1, `target`-2, ... (the first free name) without ever
// replacing an existing file; *movedTo receives the name used.
bool MoveAsideNoReplace(const std::string& path, const std::string& target, std::string* movedTo,
                        std::string* error);

}  // namespace hh
