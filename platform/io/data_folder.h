// What the game keeps in its data folder, and starting a run from an empty one (`--fresh`).
//
//   std::string error;
//   if (!hh::ClearOwnDataFolder(dataDir, &error)) { std::fprintf(stderr, "%s\n", error.c_str()); return 2; }
//
// A data folder is recognisably the game's own when every entry in it is one the game writes:
//   prefs.txt, prefs.txt.damaged-*   the prefs store and the damaged copies it moved aside
//   .prefs.txt.tmp-*                 a prefs write cut off by a kill or power cut
//   house.log, house-previous.log    the window's log of this run and of the one before
//   screenshots/                     a real folder holding only screen_*.{ppm,raw,png,jpg}
//                                    and their .screen_*.tmp-* temporaries
// Anything else (another file, a subfolder, a symlink) means the folder is someone else's, or
// holds something the player put there, and nothing in it is touched. New files the game writes
// into its data folder must be added to the list in data_folder.cpp, or --fresh refuses.
#pragma once

#include <string>

namespace hh {

// True when `folder` exists as a folder (not a symlink to one) whose entries are all the game's
// own (see above) — an empty folder included. Otherwise false with *why naming the first entry
// (or the path) that is not.
bool IsOwnDataFolder(const std::string& folder, std::string* why);

// Empties the data folder `folder` of the game's files so that a run starts as if for the first
// time. A folder that does not exist is fine (nothing to clear). Refused, with nothing removed
// and a one-line *error, when `folder` is empty (no folder was named: the player's own saves are
// never cleared this way), is not recognisably ours, or its files cannot be removed (a
// read-only folder). The folder itself stays.
bool ClearOwnDataFolder(const std::string& folder, std::string* error);

}  // namespace hh
