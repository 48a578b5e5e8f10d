/*
 * Decides whether a folder holds nothing but files the game writes, and empties such a folder. One
 * walk gathers the paths and stops at the first foreign entry; the query keeps only its verdict,
 * while clearing goes on to remove what was gathered. Clearing runs in the order walk, permission
 * check, removal, so that refusals come before the first unlink. A failure during removal itself
 * leaves the folder partly cleared.
 */
#include "platform/io/data_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/io/files.h"

namespace hh {
namespace {

constexpr std::string_view kScreenshots = "screenshots";

bool IsScreenshotName(std::string_view name) {
    for (std::string_view ext : {".ppm", ".raw", ".png", ".jpg"})
        if (MatchGlob("screen_*" + std::string(ext), name)) return true;
    return IsTempName(name, "screen_*");
}

// Every file the game writes at the top of its data folder (MatchGlob patterns), and the names
// whose temporary files (TempNameFor) it may leave there. A new file the game writes goes here.
constexpr std::string_view kOwnFiles[] = {"prefs.txt", "prefs.txt.damaged-*", "house.log", "house-previous.log"};
constexpr std::string_view kOwnTempBases[] = {"prefs.txt"};

// Judges the name alone; the caller must have made sure that the entry is a regular file.
bool IsOwnTopLevelFile(std::string_view name) {
    for (std::string_view pattern : kOwnFiles)
        if (MatchGlob(pattern, name)) return true;
    for (std::string_view base : kOwnTempBases)
        if (IsTempName(name, base)) return true;
    return false;
}

// The entries of `folder` (no "." or ".."), or false with *why.
bool ListEntries(const std::string& folder, std::vector<std::string>* names, std::string* why) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        *why = "cannot list " + folder + ": " + std::strerror(errno);
        return false;
    }
    while (struct dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        // Copied into a string because the next readdir may overwrite the entry.
        if (name != "." && name != "..") names->emplace_back(name);
    }
    ::closedir(dir);
    return true;
}

enum class Kind { Missing, File, Folder, Other };

Kind KindOf(const std::string& path) {
    struct stat st;
    // lstat looks at a link itself, so a symlink ends up as Other. An error besides ENOENT also
    // gives Other, so a path that cannot be examined is refused rather than taken as absent.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::Missing : Kind::Other;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    return Kind::Other;
}

// Every file to remove, deepest first, then the screenshots folder; false with *why at the first
// entry that is not ours.
bool CollectOwnEntries(const std::string& folder, std::vector<std::string>* files, std::vector<std::string>* folders,
                       std::string* why) {
    if (KindOf(folder) != Kind::Folder) {
        *why = folder + " is not a folder (a symlink is not followed)";
        return false;
    }
    std::vector<std::string> names;
    if (!ListEntries(folder, &names, why)) return false;
    for (const std::string& name : names) {
        const std::string path = JoinPath(folder, name);
        const Kind kind = KindOf(path);
        // Both tests are needed: a folder or symlink named prefs.txt falls through to the refusal
        // at the end of the loop.
        if (kind == Kind::File && IsOwnTopLevelFile(name)) {
            files->push_back(path);
            continue;
        }
        if (kind == Kind::Folder && name == kScreenshots) {
            std::vector<std::string> shots;
            if (!ListEntries(path, &shots, why)) return false;
            for (const std::string& shot : shots) {
                const std::string shotPath = JoinPath(path, shot);
                if (KindOf(shotPath) != Kind::File || !IsScreenshotName(shot)) {
                    *why = shotPath + " is not a file the game writes";
                    // The lists keep what was gathered so far, so a caller must not act on them
                    // after false.
                    return false;
                }
                files->push_back(shotPath);
            }
            // Kept apart from the files because rmdir needs the folder emptied first.
            folders->push_back(path);
            continue;
        }
        *why = path + " is not a file the game writes";
        return false;
    }
    return true;
}

}  // namespace

bool IsOwnDataFolder(const std::string& folder, std::string* why) {
    std::vector<std::string> files, folders;
    return CollectOwnEntries(folder, &files, &folders, why);
}

bool ClearOwnDataFolder(const std::string& folder, std::string* error) {
    // Has to come before the Missing test: lstat on an empty path fails with ENOENT, which would
    // otherwise be reported as success.
    if (folder.empty()) {
        *error = "--fresh needs --data-dir: it never clears the player's own data folder";
        return false;
    }
    if (KindOf(folder) == Kind::Missing) return true;
    std::vector<std::string> files, folders;
    std::string why;
    if (!CollectOwnEntries(folder, &files, &folders, &why)) {
        *error = "--fresh refused: " + why + "; only a data folder holding nothing but the game's own files "
                 "(prefs.txt, screenshots/) is cleared, and nothing was removed";
        return false;
    }
    // Check before removing anything, so that a read-only folder loses nothing.
    auto writable = [&](const std::string& f) {
        // Removing an entry needs write and search permission on the folder that holds it, not on
        // the file, so only folders are tested.
        if (::access(f.c_str(), W_OK | X_OK) == 0) return true;
        *error = "--fresh refused: cannot remove files from " + f + ": " + std::strerror(errno) + "; nothing was removed";
        return false;
    };
    // With nothing to remove, even a read-only folder passes.
    if (!files.empty() || !folders.empty()) {
        if (!writable(folder)) return false;
        for (const std::string& f : folders)
            if (!writable(f)) return false;
    }
    for (const std::string& f : files) {
        // A file that vanished since the walk counts as removed.
        if (::unlink(f.c_str()) != 0 && errno != ENOENT) {
            *error = "--fresh stopped: cannot remove " + f + ": " + std::strerror(errno);
            return false;
        }
    }
    for (const std::string& f : folders) {
        // rmdir fails on a folder that is not empty, so a file that appeared in screenshots after
        // the walk stops the run here instead of being deleted.
        if (::rmdir(f.c_str()) != 0 && errno != ENOENT) {
            *error = "--fresh stopped: cannot remove " + f + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace hh
