// The game in a real window on a virtual display (Xvfb), driven like a player would: the mouse
// clicks "New game" on the main menu, the bedroom loads, a drag on the touch field turns the
// player, W walks them to the bedroom door, and the door's "Open" prompt shows on screen. A press
// on it shows the locked-door hint. Screenshots of the display are checked pixel by pixel, coarsely.
//
// Last, another window takes the focus and the game pauses by itself. That run turns with the
// touch field, so it stores "drag" for mouse look first; the next one plays as a desktop player
// does by default, on a French keyboard: the captured mouse turns the body, the key where W sits
// walks, F presses the prompt.
//
// Needs Xvfb, xdotool, xlogo and ImageMagick's import (scripts/setup installs them); skipped with
// the reason when the virtual display cannot start.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace hh {
namespace {

constexpr int kW = 1280, kH = 720;  // the window fills the virtual screen
constexpr float kToWindow = 1280.0f / 1920.0f;

using Clock = std::chrono::steady_clock;

// How long a wait for something the screen should show may take: a sanitizer build on a loaded
// machine can need tens of seconds for its first picture. Every such wait ends as soon as what it
// waits for shows, so a generous bound costs a passing run nothing.
constexpr double kPatience = 60;

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process, ended by its pid when the object goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, const std::string& log) {
        // The extra variables replace any of the same name.
        std::vector<std::string> env = extraEnv;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            std::string name = v.substr(0, v.find('='));
            bool replaced = false;
            for (auto& x : extraEnv) replaced |= x.compare(0, name.size() + 1, name + "=") == 0;
            if (!replaced) env.push_back(v);
        }
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        if (posix_spawnp(&pid_, args[0], &fa, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Child() { Stop(); }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        return true;
    }
    // Asks it to end (SIGTERM), waits up to `seconds`, then kills it. The exit code, or -1. (A
    // sanitizer build on a loaded machine may take a while to close cleanly; a quick one does not
    // wait.)
    int Stop(double seconds = kPatience) {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            auto until = Clock::now() + std::chrono::duration<double>(seconds);
            while (Running() && Clock::now() < until) Sleep(0.02);
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
                exit_ = -1;
            }
        }
        return exit_;
    }

private:
    pid_t pid_ = -1;
    int exit_ = -1;
};

// One screenshot of the whole virtual screen, RGB8, top row first.
struct Shot {
    std::vector<unsigned char> rgb;
    bool ok() const { return rgb.size() == size_t(kW) * kH * 3; }
    const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * kW + size_t(x)) * 3]; }
};

// What a canvas rectangle of the HUD looks like on screen.
struct RegionLook {
    int bright = 0;     // pixels whose channels are all above 200 (label text)
    double r = 0, g = 0, b = 0;  // mean of the other pixels
    double uniform = 0; // share of the other pixels within 20 of that mean
};

class WindowTest : public ::testing::Test {
public:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "xlogo"})
            if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
        char pattern[] = "/tmp/hh-window-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // A display number nobody uses; tests running side by side start at different numbers,
        // and one that loses a race for a number moves on to the next.
        const int first = 140 + int(getpid() % 60);
        std::string why = "no free X display number from :" + std::to_string(first);
        for (int n = first; n < first + 40 && display_.empty(); ++n) {
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") || std::filesystem::exists(sock)) continue;
            const std::string d = ":" + std::to_string(n);
            xvfb_ = std::make_unique<Child>(
                // -noreset: a keyboard layout set before the game connects stays.
                std::vector<std::string>{"Xvfb", d, "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"},
                std::vector<std::string>{}, dir_ + "/xvfb.log");
            // The display is ours only when the server holding its lock file is our Xvfb: another
            // test may have started one on the same number a moment earlier.
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            auto ours = [&] {
                std::ifstream in(lock);
                long pid = 0;
                return in >> pid && pid == long(xvfb_->pid());
            };
            auto until = Clock::now() + std::chrono::duration<double>(kPatience);
            while (Clock::now() < until && xvfb_->Running() && !(std::filesystem::exists(sock) && ours())) Sleep(0.05);
            if (xvfb_->Running() && std::filesystem::exists(sock) && ours()) {
                display_ = d;
            } else {
                why = "Xvfb did not start on " + d + ": " + ReadFile(dir_ + "/xvfb.log");
                xvfb_.reset();
            }
        }
        if (display_.empty()) GTEST_SKIP() << why;
    }
    void TearDown() override {
        game_.reset();
        xvfb_.reset();
        std::error_code ec;
        if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_, ec);
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    int X(const std::string& args) { return std::system(("DISPLAY=" + display_ + " xdotool " + args).c_str()); }

    // One screenshot, and a PNG beside it for whoever looks into a failure when `png`.
    Shot Take(const std::string& name, bool png = true) {
        Shot s;
        const std::string raw = dir_ + "/" + name + ".rgb";
        if (std::system(("DISPLAY=" + display_ + " import -window root -depth 8 rgb:" + raw).c_str()) != 0) return s;
        std::ifstream in(raw, std::ios::binary);
        s.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (png) WritePng(name, s);
        return s;
    }
    // The shot as a PNG (from its own pixels, so it shows exactly what was judged).
    void WritePng(const std::string& name, const Shot& s) {
        if (!s.ok()) return;
        std::system(("/usr/bin/convert -size " + std::to_string(kW) + "x" + std::to_string(kH) + " -depth 8 rgb:" + dir_ + "/" +
                     name + ".rgb " + dir_ + "/" + name + ".png")
                        .c_str());
    }
    // Polls screenshots until `ok` holds or `seconds` pass; the last shot.
    Shot WaitFor(const std::string& name, double seconds, const std::function<bool(const Shot&)>& ok) {
        auto until = Clock::now() + std::chrono::duration<double>(seconds);
        Shot s;
        // Quick polls (no PNG each time): on a loaded machine a short-lived hint must not slip by.
        do {
            s = Take(name, false);
            if (s.ok() && ok(s)) break;
            Sleep(0.1);
        } while (Clock::now() < until && game_->Running());
        WritePng(name, s);
        return s;
    }

    // Canvas pixels (1920 x 1080, y up) to window pixels (y down).
    static int WX(float cx) { return int(cx * kToWindow); }
    static int WY(float cy) { return int(float(kH) - cy * kToWindow); }

    static RegionLook Look(const Shot& s, float cx, float cy, float cw, float ch) {
        RegionLook l;
        const int x0 = WX(cx - cw / 2) + 3, x1 = WX(cx + cw / 2) - 3;
        const int y0 = WY(cy + ch / 2) + 3, y1 = WY(cy - ch / 2) - 3;
        std::vector<const unsigned char*> rest;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = s.At(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++l.bright;
                else rest.push_back(p);
            }
        if (rest.empty()) return l;
        for (auto* p : rest) l.r += p[0], l.g += p[1], l.b += p[2];
        l.r /= double(rest.size()), l.g /= double(rest.size()), l.b /= double(rest.size());
        int near = 0;
        for (auto* p : rest) near += std::abs(p[0] - l.r) < 20 && std::abs(p[1] - l.g) < 20 && std::abs(p[2] - l.b) < 20;
        l.uniform = double(near) / double(rest.size());
        return l;
    }
    // A HUD button as drawn: a flat face of the default button colour with a light label on it.
    static bool LooksLikeButton(const RegionLook& l) {
        return l.bright > 40 && l.uniform > 0.6 && std::abs(l.r - 0.25 * 0.92 * 255) < 25 &&
               std::abs(l.g - 0.22 * 0.92 * 255) < 25 && std::abs(l.b - 0.2 * 0.92 * 255) < 25;
    }

    // A drag of the left button across the touch field, `dx` window pixels to the right.
    void DragField(int x, int y, int dx) {
        X("mousemove " + std::to_string(x) + " " + std::to_string(y));
        Sleep(0.1);
        X("mousedown 1");
        Sleep(0.1);
        for (int i = 1; i <= 8; ++i) {
            X("mousemove " + std::to_string(x + dx * i / 8) + " " + std::to_string(y));
            Sleep(0.03);
        }
        // The last stretch of the drag is counted only by a frame drawn before the button lets go.
        Sleep(0.2 * pace_);
        X("mouseup 1");
        Sleep(0.2 * pace_);
    }

    // Starts `house play` on the display, with its data in dir_/data.
    void StartGame(std::vector<std::string> window = {"--windowed", "--resolution", "1280x720"}) {
        const std::string house = HH_BINARY_DIR "/app/house";
        ASSERT_TRUE(std::filesystem::exists(house)) << house;
        std::vector<std::string> args{house, "play", "--scenes", HH_SOURCE_DIR "/scenes", "--data-dir", dir_ + "/data"};
        args.insert(args.end(), window.begin(), window.end());
        game_ = std::make_unique<Child>(
            args,
            // Under the sanitizers, the leaks of the display, GL and D-Bus libraries at exit are not
            // ours to judge here: this test is about what the player sees.
            std::vector<std::string>{"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
            dir_ + "/house.log");
        ASSERT_TRUE(game_->started());
    }
    void StorePrefs(const std::string& lines) {
        std::filesystem::create_directories(dir_ + "/data");
        std::ofstream(dir_ + "/data/prefs.txt") << "hollow-house-prefs 1\n" << lines << "end\n";
    }
    // Clicks the main menu's start button and waits for the bedroom, its pause button shown. The
    // two seconds of game time the wheel turns first tell how slowly the game runs here (pace_).
    Shot ClickStart() {
        X("mousemove " + std::to_string(WX(960)) + " " + std::to_string(WY(640)) + " click 1");
        const auto clicked = Clock::now();
        Shot level = WaitFor("bedroom", kPatience, [](const Shot& s) { return LooksLikeButton(Look(s, 1830, 1020, 150, 80)); });
        pace_ = std::max(1.0, std::chrono::duration<double>(Clock::now() - clicked).count() / 2);
        return level;
    }
    // From the main menu's start button to the bedroom, its pause button shown.
    void StartNewGame() {
        Shot menu = WaitFor("menu", kPatience, [](const Shot& s) { return LooksLikeButton(Look(s, 960, 640, 560, 120)); });
        ASSERT_TRUE(game_->Running()) << ReadFile(dir_ + "/house.log");
        ASSERT_TRUE(LooksLikeButton(Look(menu, 960, 640, 560, 120))) << "no start button on the main menu; see " << dir_;
        Shot level = ClickStart();
        ASSERT_TRUE(LooksLikeButton(Look(level, 1830, 1020, 150, 80))) << "the bedroom did not load; see " << dir_;
    }
    bool PromptShown(const Shot& s) { return LooksLikeButton(Look(s, 960, 430, 280, 90)); }
    bool HintShown(const Shot& s) { return Look(s, 960, 800, 1400, 70).bright > 150; }
    // Whether the game's mouse is captured: the pointer is hidden and held (SDL's relative mode),
    // which the game logs when it changes.
    bool LogSays(const std::string& text) { return ReadFile(dir_ + "/house.log").find(text) != std::string::npos; }

    std::string dir_, display_;
    std::unique_ptr<Child> xvfb_, game_;
    // Wall seconds one second of game time takes, at most (1 where frames come quickly enough).
    double pace_ = 1;
};

TEST_F(WindowTest, FromTheMainMenuToTheBedroomDoorsPrompt) {
    // The touch field's drag turns the player here, so the mouse stays a pointer.
    StorePrefs("int MouseCapture 0\n");
    StartGame();

    // The main menu: its start button (New game and Continue share the place) at canvas (960, 640).
    Shot menu = WaitFor("menu", kPatience, [](const Shot& s) { return LooksLikeButton(Look(s, 960, 640, 560, 120)); });
    ASSERT_TRUE(game_->Running()) << ReadFile(dir_ + "/house.log");
    ASSERT_TRUE(LooksLikeButton(Look(menu, 960, 640, 560, 120))) << "no start button on the main menu; see " << dir_;

    // Two seconds of wheel, then the bedroom: its pause button sits at the top right.
    Shot level = ClickStart();
    ASSERT_TRUE(LooksLikeButton(Look(level, 1830, 1020, 150, 80))) << "the bedroom did not load; see " << dir_;
    EXPECT_FALSE(LooksLikeButton(Look(level, 960, 430, 280, 90))) << "no prompt before the player reaches the door";

    // The player starts at (1.5, 1.5) facing 30 degrees. The touch field turns the body by a
    // quarter of a degree per canvas pixel (1.5 canvas pixels per window pixel here): 160 window
    // pixels to the right face east, along the wall with the door.
    DragField(900, 300, 160);
    X("keydown w");
    // 4 m at 3 m/s, then against the wall beside the door, where the player stays: held long
    // enough for a slow machine, where a frame counts at most 0.1 s of game time however long it
    // took (a sanitizer build on a loaded machine draws a few frames a second).
    Sleep(4 * pace_);
    X("keyup w");
    Sleep(0.2 * pace_);
    // Turned 57 degrees back to the left, the 2 m look ray meets the door leaf.
    DragField(1000, 300, -152);
    Shot door = WaitFor("door", kPatience, [](const Shot& s) { return LooksLikeButton(Look(s, 960, 430, 280, 90)); });
    RegionLook prompt = Look(door, 960, 430, 280, 90);
    EXPECT_TRUE(LooksLikeButton(prompt)) << "the door's prompt did not show (label pixels " << prompt.bright
                                         << ", mean " << prompt.r << " " << prompt.g << " " << prompt.b << ", uniform "
                                         << prompt.uniform << "); see " << dir_;

    // Pressed through the window, the prompt answers: the door is locked, the hint says so.
    X("mousemove " + std::to_string(WX(960)) + " " + std::to_string(WY(430)) + " click 1");
    Shot hint = WaitFor("hint", kPatience, [](const Shot& s) { return Look(s, 960, 800, 1400, 70).bright > 150; });
    EXPECT_GT(Look(hint, 960, 800, 1400, 70).bright, 150) << "no hint text after the press; see " << dir_;

    // Another window takes the focus: the pause panel comes up (its resume button at (960, 740)).
    EXPECT_FALSE(LooksLikeButton(Look(hint, 960, 740, 420, 90)));
    Child other({"xlogo", "-geometry", "100x100+0+0"}, {"DISPLAY=" + display_}, dir_ + "/xlogo.log");
    auto until = Clock::now() + std::chrono::duration<double>(kPatience);
    while (Clock::now() < until && X("search --class xlogo >/dev/null") != 0) Sleep(0.1);
    X("search --class xlogo windowfocus");
    Shot paused = WaitFor("paused", kPatience, [](const Shot& s) { return LooksLikeButton(Look(s, 960, 740, 420, 90)); });
    EXPECT_TRUE(LooksLikeButton(Look(paused, 960, 740, 420, 90))) << "losing focus did not pause; see " << dir_;
    other.Stop();

    // The window shows the game's icon (drawn at build time, found beside the executable).
    if (OnPath("xprop")) {
        const std::string icon = dir_ + "/icon.txt";
        std::system(("DISPLAY=" + display_ + " xprop -id \"$(DISPLAY=" + display_ +
                     " xdotool search --name '^Hollow House$' | head -1)\" _NET_WM_ICON >" + icon + " 2>&1")
                        .c_str());
        EXPECT_NE(ReadFile(icon).find("Icon (64 x 64)"), std::string::npos) << ReadFile(icon);
    }

    EXPECT_TRUE(game_->Running()) << ReadFile(dir_ + "/house.log");
    EXPECT_EQ(game_->Stop(), 0) << "closing the window ends the game cleanly: " << ReadFile(dir_ + "/house.log");

    // The run's log is in the data folder, from the version line to the close.
    const std::string log = ReadFile(dir_ + "/data/house.log");
    EXPECT_EQ(log.rfind("Hollow House ", 0), 0u) << log;
    EXPECT_NE(log.find("] window: 1280 x 720"), std::string::npos) << log;
    EXPECT_NE(log.find("] the window was closed\n"), std::string::npos) << log;
}

TEST_F(WindowTest, CapturedMouseTurnsTheBodyAndKeysWorkByPositionOnAFrenchLayout) {
    if (!OnPath("setxkbmap")) GTEST_SKIP() << "setxkbmap is not installed (scripts/setup installs it)";
    // Set before the game starts, as on a French desktop (SDL reads the layout as it starts).
    ASSERT_EQ(std::system(("setxkbmap -display " + display_ + " fr").c_str()), 0);
    StartGame();
    StartNewGame();
    // Playing: the mouse is captured for looking. (The waits are long for a loaded machine, where
    // a frame and a screenshot take a while; they end as soon as what they wait for shows.)
    auto until = Clock::now() + std::chrono::duration<double>(kPatience);
    while (Clock::now() < until && !LogSays("mouse: captured")) Sleep(0.1);
    ASSERT_TRUE(LogSays("mouse: captured")) << ReadFile(dir_ + "/house.log");

    // The player starts at (1.5, 1.5) facing 30 degrees; the mouse turns 0.15 degrees a pixel.
    // On AZERTY the key in W's place types "z": it walks forward all the same. Without the turn
    // the walk ends in the far corner and no prompt shows.
    auto turn = [&](int pixels) {
        for (int i = 0; i < 10; ++i) {
            X("mousemove_relative -- " + std::to_string(pixels / 10) + " 0");
            Sleep(0.03);
        }
        Sleep(0.3);
    };
    turn(400);  // 60 degrees: east, along the wall with the door
    X("keydown z");
    Sleep(4 * pace_);
    X("keyup z");
    Sleep(0.2 * pace_);
    turn(-380);  // 57 degrees back: the 2 m look ray meets the door leaf
    Shot door = WaitFor("door", kPatience, [&](const Shot& s) { return PromptShown(s); });
    ASSERT_TRUE(PromptShown(door)) << "the door's prompt did not show; see " << dir_;

    // F presses the prompt: the door is locked, the hint says so.
    X("keydown f");
    Sleep(0.3 * pace_);  // held over a frame: a press that comes and goes between two is not seen
    X("keyup f");
    Shot hint = WaitFor("hint", kPatience, [&](const Shot& s) { return HintShown(s); });
    EXPECT_TRUE(HintShown(hint)) << "F did not press the prompt; see " << dir_;

    // Esc pauses and gives the cursor back; Esc again resumes and takes it again.
    X("key Escape");
    Shot paused = WaitFor("paused", kPatience, [](const Shot& s) { return LooksLikeButton(Look(s, 960, 740, 420, 90)); });
    EXPECT_TRUE(LooksLikeButton(Look(paused, 960, 740, 420, 90))) << "Esc did not pause; see " << dir_;
    until = Clock::now() + std::chrono::duration<double>(kPatience);
    while (Clock::now() < until && !LogSays("mouse: released")) Sleep(0.1);
    EXPECT_TRUE(LogSays("mouse: released")) << ReadFile(dir_ + "/house.log");

    EXPECT_TRUE(game_->Running()) << ReadFile(dir_ + "/house.log");
    EXPECT_EQ(game_->Stop(), 0) << ReadFile(dir_ + "/house.log");
}

TEST_F(WindowTest, FullScreenAsStoredAtStart) {
    // An 800 x 600 window would show the start button elsewhere; full screen puts it where a
    // 1280 x 720 screen's canvas has it.
    StorePrefs("int Fullscreen 1\n");
    StartGame({"--resolution", "800x600"});
    Shot menu = WaitFor("fullscreen", kPatience, [](const Shot& s) { return LooksLikeButton(Look(s, 960, 640, 560, 120)); });
    EXPECT_TRUE(LooksLikeButton(Look(menu, 960, 640, 560, 120))) << "the stored full screen was not applied; see " << dir_;
    EXPECT_EQ(game_->Stop(), 0) << ReadFile(dir_ + "/house.log");
}

TEST_F(WindowTest, CheckSaysWhetherAWindowCanOpen) {
    const std::string house = HH_BINARY_DIR "/app/house";
    const std::string out = dir_ + "/check.txt";
    const std::string env = "ASAN_OPTIONS=detect_leaks=0 ";
    int ok = std::system((env + "DISPLAY=" + display_ + " " + house + " play --check >" + out + " 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(ok), 0) << ReadFile(out);
    EXPECT_NE(ReadFile(out).find("can be opened"), std::string::npos) << ReadFile(out);
    int bad = std::system((env + "DISPLAY=:9999 " + house + " play --check >" + out + " 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(bad), 1);
    std::string reason = ReadFile(out);
    EXPECT_NE(reason.find("house play:"), std::string::npos) << reason;
    EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << "one line: " << reason;
}

}  // namespace
}  // namespace hh
