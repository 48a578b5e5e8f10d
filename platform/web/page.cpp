/*
 * Tells the browser page, between frames, about files the game has just written: finished
 * screenshots are offered one at a time, and a changed prefs file starts a storage save.
 * AfterFrame finds both by comparing with marks it keeps in function statics, so nothing is sent
 * when nothing is new. The marks belong to the process, not to the Runtime passed in.
 */
#include "platform/web/page.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "tools/screenshot/screenshot.h"

// Implemented by platform/web/glue.js.
EM_JS(int, hh_storage_refused, (), { return Module.hhStorage.refused ? 1 : 0; });
EM_JS(void, hh_storage_save, (), { Module.hhStorage.save(); });
extern "C" void hh_web_keep();  // platform/web/library.js
EM_JS(void, hh_offer_file, (const char* path), { Module.hhOfferFile(UTF8ToString(path)); });

namespace hh::web {

bool FileChanged(const std::string& path, std::string* stamp) {
    struct stat st{};
    std::string now;
    // When stat fails, now stays empty, so a missing file matches an empty stamp and the deletion
    // of a file seen before counts as one change.
    if (stat(path.c_str(), &st) == 0)
        now = std::to_string(std::uint64_t(st.st_ino)) + ":" + std::to_string(std::int64_t(st.st_size)) + ":" +
              std::to_string(std::int64_t(st.st_mtim.tv_sec)) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (now == *stamp) return false;
    *stamp = now;
    return true;
}

void ReportStorage() {
    hh_web_keep();
    if (hh_storage_refused())
        Log::Warning("this browser refuses to store data: progress, options and the layout last until the page closes");
}

void AfterFrame(Runtime& runtime) {
    // Screenshots first, so a save in the same frame never carries them into storage.
    static std::uint64_t offered = 0;
    if (auto* shots = runtime.system<shot::ScreenshotSystem>()) {
        // The writer counts what it finished; the newest results name the files.
        const shot::ScreenshotWriter::Stats stats = shots->Stats();
        const std::uint64_t done = stats.written + stats.failed;
        if (done != offered) {
            const std::vector<shot::WriteResult> results = shots->Results();
            // Results may hold fewer entries than were finished: with done 5, offered 2 and 2
            // results, fresh is 2, not 3, which keeps the start index below from wrapping under
            // zero.
            const size_t fresh = size_t(std::min<std::uint64_t>(done - offered, results.size()));
            for (size_t i = results.size() - fresh; i < results.size(); ++i)
                if (results[i].ok) hh_offer_file(results[i].filename.c_str());
            offered = done;
        }
    }

    // Taken on the first call, so the prefs as found then count as already stored.
    static std::string prefsStamp = [] {
        std::string s;
        FileChanged(JoinPath(kDataFolder, "prefs.txt"), &s);
        return s;
    }();
    if (FileChanged(JoinPath(kDataFolder, "prefs.txt"), &prefsStamp)) hh_storage_save();
}

}  // namespace hh::web
