#include "app/play.h"

#include <SDL.h>
#if HH_WINDOW_ICON
#include <png.h>
#endif

#include "platform/render/gl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "app/ad_overlay.h"
#include "app/cli.h"
#include "app/demo.h"
#include "app/game_kinds.h"
#include "app/window_actions.h"
#include "platform/audio/sdl_audio.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/input/sdl_input.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/log_file.h"
#include "platform/io/prefs.h"
#include "platform/render/render_system.h"
#include "platform/ui/font.h"
#include "platform/ui/hud_draw.h"
#include "platform/ui/hud_painter.h"
#include "platform/ui/ui.h"

namespace hh {

namespace {

constexpr const char* kTitle = "Hollow House";
// A desktop window: the game may quit itself and captures the mouse for looking. Phones and
// browser pages keep neither (a page is closed by its tab; a phone has no mouse).
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
constexpr bool kDesktop = false;
#else
constexpr bool kDesktop = true;
#endif
[[maybe_unused]] constexpr double kMinFrameSeconds = 1.0 / 120;  // without vsync (a virtual display), do not spin
constexpr float kAdvertSeconds = 5;              // an advert's length when the settings give none

struct GlConfig {
    bool gles;
    int major, minor;
    int samples;  // multisampling of the window's framebuffer; 0 = none
};

// Tried in order until one gives a window, a context and a renderer. No multisampling: the
// renderer smooths edges itself at high quality, for a fraction of what multisampling costs a
// software rasteriser (it multiplies every pixel's depth and colour work, at both levels).
#if defined(__ANDROID__) || defined(__IPHONEOS__)
constexpr GlConfig kConfigs[] = {{true, 3, 0, 0}};
#else
constexpr GlConfig kConfigs[] = {{false, 3, 3, 0}, {true, 3, 0, 0}};
#endif

// The window, its GL context and everything made with that context. The render system reaches
// the context through it, and the HUD is drawn in Present, over the camera's picture.
class GameWindow : public render::ContextSource {
public:
    static std::shared_ptr<GameWindow> Create(const PlayOptions& o, bool hidden, std::string* error) {
        std::shared_ptr<GameWindow> w(new GameWindow());
        std::string last = "no OpenGL configuration worked";
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (hidden) flags |= SDL_WINDOW_HIDDEN;
#if !defined(__EMSCRIPTEN__)
        else if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;  // the page's way in a browser (SetFullscreen)
#endif
        for (const GlConfig& c : kConfigs) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, c.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, c.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, c.minor);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, c.samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, c.samples);
            // Full screen takes the desktop's size from the start: without a window manager (a
            // virtual display) the window would keep the windowed size's place and hang off screen.
            int width = o.width, height = o.height;
            SDL_DisplayMode desktop;
            if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP &&
                SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
                width = desktop.w;
                height = desktop.h;
            }
            w->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
            if (!w->window_) {
                last = std::string("no window: ") + SDL_GetError();
                continue;
            }
            w->context_ = SDL_GL_CreateContext(w->window_);
            if (!w->context_) {
                last = std::string("no OpenGL ") + (c.gles ? "ES " : "") + std::to_string(c.major) + "." +
                       std::to_string(c.minor) + " context: " + SDL_GetError();
                w->Release();
                continue;
            }
            SDL_GL_MakeCurrent(w->window_, w->context_);
            std::string why;
            w->renderer_ = render::Renderer::Create(&why);
            if (!w->renderer_) {
                last = "no renderer: " + why;
                w->Release();
                continue;
            }
            // Adaptive vsync where the driver has it, plain vsync otherwise.
            if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
            const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            w->description_ = std::string(version ? version : "?") + " on " + (name ? name : "?") +
                              (c.samples > 0 ? ", " + std::to_string(c.samples) + "x multisampling" : "");
            return w;
        }
        *error = last;
        return nullptr;
    }

    ~GameWindow() override {
        if (context_) SDL_GL_MakeCurrent(window_, context_);
        hud_.reset();
        Release();
    }

    render::Renderer* Acquire(std::string* error) override {
        if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
            if (error) *error = std::string("the window's context is gone: ") + SDL_GetError();
            return nullptr;
        }
        return renderer_.get();
    }

    void DrawableSize(int* width, int* height) override { SDL_GL_GetDrawableSize(window_, width, height); }

    // The render system has drawn the camera: the HUD goes on top, then the picture is shown.
    void Present() override {
        int w = 0, h = 0;
        DrawableSize(&w, &h);
        if (drawHud) drawHud(w, h);
        SDL_GL_SwapWindow(window_);
        presented = true;
    }

    // A frame without a camera (or with a failed draw): the background and the HUD alone.
    void PresentWithoutCamera() {
        if (!Acquire(nullptr)) return;
        int w = 0, h = 0;
        DrawableSize(&w, &h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.01f, 0.01f, 0.012f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Present();
    }

    SDL_Window* window() const { return window_; }
    const std::string& description() const { return description_; }
    void SetHud(std::unique_ptr<HudPainter> hud) { hud_ = std::move(hud); }
    HudPainter* hud() const { return hud_.get(); }

    std::function<void(int width, int height)> drawHud;  // pixels of the drawable
    bool presented = false;                               // since the flag was last cleared

private:
    GameWindow() = default;
    void Release() {
        renderer_.reset();  // with the context current, before it goes
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<HudPainter> hud_;
    std::string description_;
};

// Presses that the advert overlay takes while it shows, at window coordinates.
bool PressPosition(const SDL_Event& e, int windowW, int windowH, float* x, float* y) {
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        *x = float(e.button.x);
        *y = float(e.button.y);
        return true;
    }
    if (e.type == SDL_FINGERDOWN) {
        *x = e.tfinger.x * float(windowW);
        *y = e.tfinger.y * float(windowH);
        return true;
    }
    return false;
}

// In a browser the page goes full screen as its own button does, and the canvas keeps the
// page's drawing-buffer cap. SDL's full screen there sizes the buffer by the device's whole pixel
// ratio (2532 x 1170 on a phone at 3, not 1688 x 780) while it goes on reporting, and the game
// drawing, the capped size: the picture filled only a corner of the screen.
void SetFullscreen(SDL_Window* window, bool on) {
#if defined(__EMSCRIPTEN__)
    (void)window;
    EM_ASM({ if (Module.hhFullscreen) Module.hhFullscreen(!!$0); }, on ? 1 : 0);
#else
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#endif
}

#if defined(__EMSCRIPTEN__)
// What the page reported of full screen since the last frame (web/page.js): 1 entered, 0 left or
// refused, -1 nothing new.
int TakeFullscreenReport() {
    return EM_ASM_INT({
        var v = Module.hhFullscreenState;
        Module.hhFullscreenState = -1;
        return v === 0 || v === 1 ? v : -1;
    });
}

// Tells the page whether the game's own full-screen option is on screen (a shown button bound to
// PcOptions.FullscreenButton), so the page's button can stand aside where it would cover that
// panel. Looks again only when the scene's objects change.
class FullscreenOptionWatch {
public:
    void Update(Runtime& rt) {
        Scene* scene = rt.scene();
        if (!scene) return;
        if (scene->serial() == serial_ && scene->structureVersion() == version_) return;
        serial_ = scene->serial();
        version_ = scene->structureVersion();
        bool shown = false;
        for (Button* b : scene->FindAll<Button>())
            for (const HandlerBinding& h : b->onClick)
                shown |= h.target && h.handler && h.target->kind() && h.target->kind()->name == "PcOptions" &&
                         h.handler->name == "FullscreenButton";
        if (shown == shown_) return;
        shown_ = shown;
        EM_ASM({ if (Module.hhFullscreenOptionShown) Module.hhFullscreenOptionShown(!!$0); }, shown ? 1 : 0);
    }

private:
    std::uint64_t serial_ = 0;
    unsigned version_ = 0;
    bool shown_ = false;
};
#endif

// The full-screen choice stored in the prefs, read before the game's own store opens.
// Only read here: the game's store opens the file later and deals with any damage.
bool StoredFullscreen(const DriverOptions& options) {
    if (options.dataDir.empty()) return false;
    std::string text, error;
    PrefsMap prefs;
    if (!ReadFile(JoinPath(options.dataDir, "prefs.txt"), &text, &error) || !ParsePrefs(text, &prefs, &error))
        return false;
    auto it = prefs.find("Fullscreen");
    return it != prefs.end() && std::holds_alternative<int>(it->second) && std::get<int>(it->second) == 1;
}

// The captured mouse: on while the player plays (a scene with a player, not paused, no panel or
// advert up, the window focused), off on menus and panels so the cursor can point at them. Esc
// and focus loss give the cursor back at once; it is taken again when play resumes or the
// player clicks into the game. The player may turn it off in the options ("MouseCapture").
class MouseCapture {
public:
    void Update(SDL_Window* window, SdlInput& input, Runtime& rt, const InputSignals& signals, bool overlay) {
        if (signals.pause || signals.focusLost) released_ = true;
        const bool focused = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
        const bool playing = kDesktop && focused && !overlay && WantsCapturedMouse(rt) &&
                             rt.prefs().GetInt("MouseCapture", 1) == 1;
        if (playing && !wasPlaying_) released_ = false;  // play resumed
        if (playing && released_ && signals.clicked) released_ = false;
        wasPlaying_ = playing;
        const bool on = playing && !released_;
        if (on == input.mouseCaptured()) return;
        if (on && SDL_SetRelativeMouseMode(SDL_TRUE) != 0) {
            if (!warned_) Log::Info(std::string("the mouse cannot be captured here: ") + SDL_GetError());
            warned_ = true;
            return;
        }
        if (!on) SDL_SetRelativeMouseMode(SDL_FALSE);
        input.SetMouseCaptured(on, rt.input());
        Log::Info(on ? "mouse: captured for looking" : "mouse: released");
    }

private:
    bool released_ = false;
    bool wasPlaying_ = false;
    bool warned_ = false;
};

// The icon that window lists and task bars show; without it the game plays on with their default.
void SetWindowIcon(SDL_Window* window, const std::string& path) {
#if !HH_WINDOW_ICON
    (void)window;
    (void)path;
#else
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Log::Warning("the window has no icon: " + path + ": " + image.message);
        return;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (image.width > 1024 || image.height > 1024 ||
        !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        Log::Warning("the window has no icon: " + path + ": " + (image.message[0] ? image.message : "too large"));
        png_image_free(&image);
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), int(image.width), int(image.height), 32,
                                                              int(image.width * 4), SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
#endif
}

}  // namespace

bool HasDisplay() {
#if defined(__ANDROID__) || defined(__APPLE__) || defined(_WIN32)
    return true;
#else
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
#endif
}

std::string RunHeader() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    char when[32] = "?";
    if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return std::string("Hollow House ") + GameVersion() + ", started " + when;
}

bool DeveloperAidsWanted(const PlayOptions& play, Prefs& prefs) {
    return play.dev || prefs.GetInt(kDeveloperAidsKey, 0) == 1;
}

int Play(const PlayOptions& play, DriverOptions options) {
    // This run's log in the data folder, for a player to send along with a report. A check
    // leaves the last real run's log alone.
    std::unique_ptr<LogFile> logFile;
    if (!play.check && !options.dataDir.empty()) {
        std::string why;
        logFile = LogFile::Open(JoinPath(options.dataDir, kLogFileName), JoinPath(options.dataDir, kPreviousLogFileName),
                                RunHeader(), &why);
        if (!logFile) Log::Warning("this run has no log file: " + why);
    }
    // What goes to stderr outside the log goes into the file too.
    auto fail = [&](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        if (logFile) logFile->Write(LogLevel::Warning, text);
    };
    // A finger is a pointer of its own; SDL's copies of it as mouse events (and back) would
    // double every press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = chosen && *chosen;
#if defined(__linux__) && !defined(__ANDROID__)
    // With only an X display, go straight to it: trying Wayland first prints its complaints.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!driverChosen && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const char* x = std::getenv("DISPLAY");
        std::string where = x && *x ? std::string(" on DISPLAY=") + x : HasDisplay() ? "" : " (no DISPLAY is set)";
        fail("house play: cannot open a window" + where + ": " + SDL_GetError());
        return 1;
    }
    // SDL falls back to drivers that show nothing; only someone who asks for one gets it.
    const std::string videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (videoDriver == "offscreen" || videoDriver == "dummy")) {
        fail("house play: no display to open a window on (only SDL's " + videoDriver + " driver answered)");
        SDL_Quit();
        return 1;
    }
    std::string error;
    // Full screen as the player left it, unless the command line says.
    PlayOptions windowed = play;
    if (!play.fullscreenGiven && !play.check) windowed.fullscreen = StoredFullscreen(options);
    std::shared_ptr<GameWindow> window = GameWindow::Create(windowed, play.check, &error);
    if (!window) {
        fail("house play: " + error);
        SDL_Quit();
        return 1;
    }
#if defined(__EMSCRIPTEN__)
    // The page starts the game from the player's tap, which lets it go full screen now.
    if (windowed.fullscreen) SetFullscreen(window->window(), true);
#endif
    if (play.check) {
        std::printf("house play: a window can be opened (%s)\n", window->description().c_str());
        window.reset();
        SDL_Quit();
        return 0;
    }

    if (!play.iconFile.empty()) SetWindowIcon(window->window(), play.iconFile);
    std::unique_ptr<Font> font = Font::Load(play.fontFile.empty() ? Font::DefaultPath() : play.fontFile, &error);
    if (!font) Log::Warning("the HUD shows no text: " + error + " (set HOLLOW_HOUSE_FONT to a .ttf file)");
    std::unique_ptr<HudPainter> painter = HudPainter::Create(font.get(), &error);
    if (!painter) {
        fail("house play: " + error);
        window.reset();
        SDL_Quit();
        return 1;
    }
    window->SetHud(std::move(painter));

    const float advertSeconds = options.settings.adSimulatedDelay > 0 ? options.settings.adSimulatedDelay : kAdvertSeconds;
    options.audioDevice = [] { return std::make_unique<SdlAudioDevice>(); };
    house::RegisterDemoKinds(Registry::Global());
    auto driver = std::make_unique<Driver>(options);
    house::AttachGame(*driver);
    for (auto& e : driver->sceneListErrors()) fail(e);
    if (!driver->sceneListErrors().empty()) {
        driver.reset();
        window.reset();
        SDL_Quit();
        return 1;
    }
    Runtime& rt = driver->runtime();
    rt.SetDeveloperAids(DeveloperAidsWanted(play, driver->prefs()));
    if (rt.developerAids()) Log::Info("developer aids on: U sends the camera to its overview spot");
    rt.AddSystem(std::make_unique<RenderSystem>(window));
    AdOverlay overlay(advertSeconds);
    driver->ads().SetPresenter(&overlay);
    rt.LoadScene(0);

    {
        auto* sound = rt.system<SdlAudioDevice>();
        std::string soundText = sound && sound->isOpen() ? sound->driver() + " at " + std::to_string(sound->sampleRate()) + " Hz"
                                                          : "off";
        int w = 0, h = 0;
        window->DrawableSize(&w, &h);
        Log::Info("window: " + std::to_string(w) + " x " + std::to_string(h) + ", OpenGL " + window->description() +
                  "; sound: " + soundText);
    }

    // The HUD's canvas size as last drawn: pointer positions are mapped back through it.
    Vec2 reference{1920, 1080};
    std::vector<HudVertex> mesh;
    window->drawHud = [&](int w, int h) {
        HudList list;
        if (rt.scene()) CollectHud(*rt.scene(), &list);
        overlay.AppendTo(&list);
        reference = {list.referenceWidth, list.referenceHeight};
        mesh.clear();
        BuildHudMesh(list, font.get(), HudViewport::Fit(reference.x, reference.y, w, h), &mesh);
        window->hud()->Draw(mesh, w, h);
    };

    SdlInput input;
    // The options name keys as the player's keyboard prints them.
    Scancode::SetLabeler(&SdlInput::LayoutLabel);
    // Pads are a nice-to-have: without the subsystem the game plays on with mouse and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) input.OpenControllers();
    else Log::Info(std::string("no gamepads: ") + SDL_GetError());
    rt.SetCanQuit(kDesktop);
    // The options store the choice; the window follows when it changes (the command line's
    // --windowed or --fullscreen holds until then).
    int fullscreenChoice = driver->prefs().GetInt("Fullscreen", 0);
    MouseCapture capture;
#if defined(__EMSCRIPTEN__)
    FullscreenOptionWatch optionWatch;
#endif
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    // One frame: false once the window has been closed.
    auto frame = [&]() -> bool {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window->window(), &ww, &wh);
        const HudViewport pointerView = HudViewport::Fit(reference.x, reference.y, ww, wh);
        PointerSpace space{ww, wh, [&](Vec2 p) { return pointerView.EventToCanvas(p.x, p.y); }};
        InputSignals signals;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            float px = 0, py = 0;
            if (overlay.active() && PressPosition(e, ww, wh, &px, &py)) {
                overlay.PointerDown(pointerView.EventToCanvas(px, py), reference);
                continue;
            }
            input.Handle(e, rt.input(), space, &signals);
        }
        if (signals.quit || rt.quitRequested()) return false;
        if (signals.focusLost) {
            input.ReleaseAll(rt.input());
            PauseForFocusLoss(rt);
        }
        if (signals.pause) PressEscape(rt);
        capture.Update(window->window(), input, rt, signals, overlay.active());
#if defined(__EMSCRIPTEN__)
        // The option follows the page's real state: a browser leaves full screen by itself (Esc,
        // the back gesture) and refuses a request without a recent tap. Stored too, so a player
        // who left with Esc is not put back into full screen on the next start, and a refused
        // request is never kept as "on".
        if (const int real = TakeFullscreenReport(); real >= 0) {
            fullscreenChoice = real;
            if (driver->prefs().GetInt("Fullscreen", 0) != real) driver->prefs().SetInt("Fullscreen", real);
        }
        optionWatch.Update(rt);
#endif
        if (int now = driver->prefs().GetInt("Fullscreen", 0); now != fullscreenChoice) {
            fullscreenChoice = now;
            SetFullscreen(window->window(), now == 1);
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = std::clamp(float(double(now - last) / double(frequency)), 0.0f, kMaxFrameSeconds);
        last = now;
        overlay.Advance(dt);
        window->presented = false;
        rt.Step(dt);
        if (!window->presented) window->PresentWithoutCamera();
        if (play.afterFrame) play.afterFrame(rt);
        return true;
    };

#if defined(__EMSCRIPTEN__)
    // The browser runs the loop: one frame per display refresh, control handed back in between.
    // The page never closes the game, so this never returns; the locals above stay where they are.
    static std::function<bool()> browserFrame;
    browserFrame = frame;
    emscripten_set_main_loop([] { browserFrame(); }, 0, true);
#else
    for (;;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!frame()) break;
        const double spent = double(SDL_GetPerformanceCounter() - start) / double(frequency);
        if (spent < kMinFrameSeconds) SDL_Delay(Uint32((kMinFrameSeconds - spent) * 1000));
    }
#endif

    SDL_SetRelativeMouseMode(SDL_FALSE);
    Scancode::SetLabeler(nullptr);
    input.CloseControllers();
    driver->ads().SetPresenter(nullptr);
    overlay.Abandon();
    window->drawHud = nullptr;
    driver.reset();  // the runtime's systems hold GL objects of the window's context
    window.reset();
    SDL_Quit();
    Log::Info("the window was closed");
    return 0;
}

}  // namespace hh
