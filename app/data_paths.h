// Where the game's own files are: the scenes (with their sounds), the project settings, the
// HUD's font and the window's icon.
//
// The game carries them in a share folder beside its executable, so it runs from anywhere:
// an installed bin/house finds bin/../share/hollow-house, and build/default/app/house finds
// build/default/share/hollow-house, which the build links to the sources. Failing that, the
// current folder's scenes/ (the repository root). --scenes and HOLLOW_HOUSE_SCENES choose another
// scenes folder; HOLLOW_HOUSE_FONT another font.
//
//   hh::SceneSearch s = hh::FindScenes(flag, hh::EnvOrEmpty("HOLLOW_HOUSE_SCENES"), hh::ExecutableFolder());
//   if (!s.found) ... s.tried says where it looked
#pragma once

#include <string>
#include <vector>

namespace hh {

// The folder of the running executable (no trailing slash); empty when it cannot be told.
std::string ExecutableFolder();
// The environment variable's value; empty when unset.
std::string EnvOrEmpty(const char* name);

// `exeFolder`/../share/hollow-house, where the game's own files live; empty for an empty
// `exeFolder`. The folder may not exist.
std::string GameShareFolder(const std::string& exeFolder);

struct SceneSearch {
    std::string folder;              // the scenes folder to use
    bool found = true;               // false: none of the places held a scene list ("scenes" is used)
    std::vector<std::string> tried;  // the places looked at, in order, when nothing was chosen
};

// The scenes folder: `flag` (--scenes), else `env` (HOLLOW_HOUSE_SCENES), else the first of
// the game's share folder and the current folder's scenes/ that holds scenes.json.
SceneSearch FindScenes(const std::string& flag, const std::string& env, const std::string& exeFolder);

// The HUD's font: `env` (HOLLOW_HOUSE_FONT), else the one shipped in the share folder, else
// `systemFont`.
std::string FindFont(const std::string& env, const std::string& exeFolder, const std::string& systemFont);

// The window icon of `size` pixels square, as installed under the share folder's hicolor theme;
// empty when there is none.
std::string FindIcon(const std::string& exeFolder, int size);

}  // namespace hh
