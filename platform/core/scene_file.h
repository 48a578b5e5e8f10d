// Scene files: JSON object trees, validated whole before anything is built into the runtime.
//
//   { "name": "Bedroom",
//     "objects": [
//       { "name": "DoorTrigger", "tag": "", "active": true,
//         "position": [3, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
//                         { "type": "LockBedroom", "Usa": "BedroomDoor#Animation", ... } ],
//         "children": [ ... ] } ] }
//
// Every error is one line: "FILE: OBJECT/PATH: Kind.field: what was expected". A file with any
// error is refused whole; nothing of it runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/audio_clip.h"
#include "platform/core/scene.h"

namespace hh {

class Registry;

// Reads a scene list ({ "scenes": ["00_main_menu.json", ...] }); file names are relative to the
// list's folder and may not leave it.
bool ReadSceneList(const std::string& listFile, std::vector<std::string>* files, std::vector<std::string>* errors);
bool ParseSceneList(const std::string& text, const std::string& label, std::vector<std::string>* files,
                    std::vector<std::string>* errors);

// Parses, validates and builds a scene; nullptr (and error lines) when anything is wrong.
std::unique_ptr<Scene> LoadSceneFile(const std::string& path, int index, const Registry& registry,
                                     const std::string& scenesFolder, ClipCache& clips,
                                     std::vector<std::string>* errors);
std::unique_ptr<Scene> BuildSceneFromText(const std::string& text, const std::string& label, int index,
                                          const Registry& registry, const std::string& scenesFolder,
                                          ClipCache& clips, std::vector<std::string>* errors);

// Checks a scene list and every scene it names; returns the error lines (empty when all is well).
std::vector<std::string> ValidateSceneList(const std::string& listFile, const Registry& registry);

}  // namespace hh
