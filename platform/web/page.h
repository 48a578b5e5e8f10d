// The browser build's side of the page (platform/web/glue.js is the other side).
//
//   hh::web::ReportStorage();                 // once, before the game starts
//   play.afterFrame = hh::web::AfterFrame;    // after every frame
//
// The data folder (/data) is the browser's IndexedDB, loaded before main() runs. After every
// frame in which the prefs file changed (progress, options, the control layout) it is written
// back. A screenshot the game wrote is handed to the page, which offers it as a download, and
// leaves the data folder: the page holds it until it is closed.
#pragma once

#include <string>

namespace hh {
class Runtime;
}

namespace hh::web {

inline constexpr const char* kDataFolder = "/data";
inline constexpr const char* kScenesFolder = "/game/scenes";

// Logs, once, that progress is kept in memory only when the browser refused storage.
void ReportStorage();
// Writes the data folder back to IndexedDB when the prefs file changed; offers screenshots
// written since the last call.
void AfterFrame(Runtime& runtime);

// True when the prefs file at `path` differs (inode, size or time) from when this was last
// asked with the same `stamp`; `stamp` keeps what was seen. A missing file counts as "".
bool FileChanged(const std::string& path, std::string* stamp);

}  // namespace hh::web
