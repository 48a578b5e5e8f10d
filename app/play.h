// `house play`: the game in a window, with sound and live input.
//
//   house play [--windowed|--fullscreen] [--resolution WxH] [--scenes DIR] [--data-dir DIR]
//   house play --check        exits 0 when a window and a GL context can be made, else 1 and why
//
// The frame: poll events into the input state, step the runtime by the real frame time (at most
// kMaxFrameSeconds, so a stall does not fling the player through a wall), draw the main camera
// and the HUD over it, swap. The window asks for OpenGL 3.3 core (OpenGL ES 3.0 on phones, and as
// a fallback on desktops), vsync and 4x multisampling when the driver has them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/driver.h"
#include "platform/io/prefs.h"

namespace hh {

class Runtime;

struct PlayOptions {
    bool fullscreen = false;  // desktop-sized borderless; otherwise a resizable window
    bool fullscreenGiven = false;  // --windowed or --fullscreen was given; else the stored choice
    int width = 1280;         // window size, pixels (the desktop's in fullscreen)
    int height = 720;
    bool check = false;       // only see whether a window and a context can be made
    bool dev = false;         // developer aids on (the mouse-look camera's U key), whatever the prefs say
    std::string fontFile;     // the HUD's font; empty: Font::DefaultPath()
    std::string iconFile;     // the window's icon, a PNG; empty: none
    // Runs after every frame (the browser build keeps its storage and downloads in step there).
    std::function<void(Runtime&)> afterFrame;
};

inline constexpr float kMaxFrameSeconds = 0.1f;

// The prefs key (an int; 1 turns them on) for the developer aids in a player's window, beside --dev.
inline constexpr const char* kDeveloperAidsKey = "DeveloperAids";

// The window's log in the data folder: this run's, and the one before.
inline constexpr const char* kLogFileName = "house.log";
inline constexpr const char* kPreviousLogFileName = "house-previous.log";

// The log file's first line: the version and when the run began.
std::string RunHeader();

// Whether a window's game has its developer aids on: --dev, or the setting.
bool DeveloperAidsWanted(const PlayOptions& play, Prefs& prefs);

// True when a display to open a window on seems to be there (X11 or Wayland, or a platform
// whose SDL needs none).
bool HasDisplay();

// Runs the game in a window until it is closed; `driver` says where the scenes and the data
// live. Returns the process exit code (0 after a normal close).
int Play(const PlayOptions& play, DriverOptions driver);

}  // namespace hh
