// The game in a browser page. The preloaded data package holds the scenes at /game/scenes (the
// project settings beside them, the HUD's font at its usual path); the data folder is /data,
// kept in the browser's IndexedDB; the browser runs the frame loop (see app/play.h).
#include <string>
#include <vector>

#include "app/play.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/settings.h"
#include "platform/web/page.h"

int main() {
    hh::SetDataFolderOverride(hh::web::kDataFolder);
    hh::DriverOptions options;
    options.scenesFolder = hh::web::kScenesFolder;
    options.dataDir = hh::web::kDataFolder;
    options.quiet = false;
    std::vector<std::string> errors;
    if (!hh::LoadProjectSettings("/game/project.json", &options.settings, &errors))
        for (auto& e : errors) hh::Log::Warning(e);
    hh::web::ReportStorage();

    hh::PlayOptions play;
    play.afterFrame = hh::web::AfterFrame;
    return hh::Play(play, options);
}
