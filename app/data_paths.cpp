/*
 * Works out where the game's files are from an explicit choice, the executable's folder or a
 * fallback; it looks at the file system but creates nothing. The result of ExecutableFolder is
 * meant as the exeFolder of the other functions, and an empty one makes them leave the share
 * folder out.
 */
#include "app/data_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace hh {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppName = "hollow-house";

bool IsFile(const fs::path& p) {
    // With an error_code, a path that is missing or cannot be examined answers false instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// `exeFolder`/../share, lexically (a symlinked bin/ still means its own parent).
fs::path ShareRoot(const std::string& exeFolder) { return (fs::path(exeFolder) / ".." / "share").lexically_normal(); }

}  // namespace

std::string ExecutableFolder() {
#if defined(__linux__)
    std::error_code ec;
    // On Linux this link leads to the running binary; if it cannot be read, the empty result below
    // is returned.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute()) return exe.parent_path().string();
#endif
    return {};
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string GameShareFolder(const std::string& exeFolder) {
    if (exeFolder.empty()) return {};
    return (ShareRoot(exeFolder) / kAppName).string();
}

SceneSearch FindScenes(const std::string& flag, const std::string& env, const std::string& exeFolder) {
    SceneSearch s;
    if (!flag.empty()) {
        // An explicit choice is not tested for scenes.json: found stays true and tried stays
        // empty.
        s.folder = flag;
        return s;
    }
    if (!env.empty()) {
        s.folder = env;
        return s;
    }
    std::vector<std::string> places;
    if (!exeFolder.empty()) places.push_back((fs::path(GameShareFolder(exeFolder)) / "scenes").string());
    places.push_back("scenes");
    for (const std::string& p : places) {
        std::error_code ec;
        // The absolute form goes into tried, while folder keeps the path as it was tested,
        // possibly relative.
        const fs::path shown = fs::absolute(p, ec);
        s.tried.push_back(ec ? p : shown.lexically_normal().string());
        if (IsFile(fs::path(p) / "scenes.json")) {
            s.folder = p;
            return s;
        }
    }
    s.folder = "scenes";
    s.found = false;
    return s;
}

std::string FindFont(const std::string& env, const std::string& exeFolder, const std::string& systemFont) {
    if (!env.empty()) return env;
    if (!exeFolder.empty()) {
        fs::path shipped = fs::path(GameShareFolder(exeFolder)) / "fonts" / "DejaVuSans.ttf";
        if (IsFile(shipped)) return shipped.string();
    }
    return systemFont;
}

std::string FindIcon(const std::string& exeFolder, int size) {
    if (exeFolder.empty()) return {};
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    // Size 48 gives share/icons/hicolor/48x48/apps/hollow-house.png, beside the game's own share
    // folder, not inside it.
    fs::path icon = ShareRoot(exeFolder) / "icons" / "hicolor" / dim / "apps" / (std::string(kAppName) + ".png");
    return IsFile(icon) ? icon.string() : std::string();
}

}  // namespace hh
