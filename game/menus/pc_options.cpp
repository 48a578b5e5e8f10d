/*
 * Applies the stored desktop settings when a scene starts and stores each change as it is made.
 * Start carries stored values through the sliders into the controls, camera, graphics and mixer;
 * the Set handlers go from a slider's value to the live system and the prefs. Binding a key spans
 * frames: a Bind handler records the action in `listening`, and a later Update takes the first key
 * down. Toggles and bindings end in ShowLabels, which rebuilds the button texts from current
 * state. OpenButton and BackButton work as a pair through `covered`.
 */
#include "game/menus/pc_options.h"

#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/runtime.h"
#include "platform/io/prefs.h"
#include "platform/render/render_system.h"

namespace house {

namespace {

// Start falls back on these without writing them, so a setting stays absent from the prefs until
// the player changes it.
constexpr float kDefaultBrightness = 1;
constexpr float kDefaultVolume = 1;
constexpr float kDefaultRenderScale = 1;

// A reference to the input state's own settings, so a change made through it needs no separate
// apply step.
hh::ControlSettings& Controls() { return hh::Input::State().settings; }

const char* OnOff(bool on) { return on ? "on" : "off"; }

// A stored float, or `fallback` when it is not a finite number.
float Stored(const char* key, float fallback) {
    float v = hh::PrefsStore().GetFloat(key, fallback);
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Scene data names handlers by these strings, so a renamed method must keep its string. Of the
// object pointers only Quit is optional; the sliders, label buttons and mixer are used without a
// null test and must be wired.
void PcOptions::Describe(hh::KindBuilder<PcOptions>& k) {
    k.field("mixer", &PcOptions::mixer)
        .field("Sensitivity", &PcOptions::Sensitivity)
        .field("FieldOfView", &PcOptions::FieldOfView)
        .field("Brightness", &PcOptions::Brightness)
        .field("Effects", &PcOptions::Effects)
        .field("Master", &PcOptions::Master)
        .field("RenderScale", &PcOptions::RenderScale)
        .field("InvertY", &PcOptions::InvertY)
        .field("Fullscreen", &PcOptions::Fullscreen)
        .field("MouseCapture", &PcOptions::MouseCapture)
        .field("KeyForward", &PcOptions::KeyForward)
        .field("KeyBack", &PcOptions::KeyBack)
        .field("KeyLeft", &PcOptions::KeyLeft)
        .field("KeyRight", &PcOptions::KeyRight)
        .field("KeyRun", &PcOptions::KeyRun)
        .field("KeyCrouch", &PcOptions::KeyCrouch)
        .field("KeyUse", &PcOptions::KeyUse)
        .field("Panel", &PcOptions::Panel)
        .field("BackPanel", &PcOptions::BackPanel)
        .field("Quit", &PcOptions::Quit)
        .optional()
        .state("listening", &PcOptions::listening)
        .handler("SetSensitivity", &PcOptions::SetSensitivity)
        .handler("SetFieldOfView", &PcOptions::SetFieldOfView)
        .handler("SetBrightness", &PcOptions::SetBrightness)
        .handler("SetEffectsVolume", &PcOptions::SetEffectsVolume)
        .handler("SetMasterVolume", &PcOptions::SetMasterVolume)
        .handler("SetRenderScale", &PcOptions::SetRenderScale)
        .handler("InvertButton", &PcOptions::InvertButton)
        .handler("FullscreenButton", &PcOptions::FullscreenButton)
        .handler("CaptureButton", &PcOptions::CaptureButton)
        .handler("BindForward", &PcOptions::BindForward)
        .handler("BindBack", &PcOptions::BindBack)
        .handler("BindLeft", &PcOptions::BindLeft)
        .handler("BindRight", &PcOptions::BindRight)
        .handler("BindRun", &PcOptions::BindRun)
        .handler("BindCrouch", &PcOptions::BindCrouch)
        .handler("BindUse", &PcOptions::BindUse)
        .handler("ResetKeysButton", &PcOptions::ResetKeysButton)
        .handler("OpenButton", &PcOptions::OpenButton)
        .handler("BackButton", &PcOptions::BackButton)
        .handler("QuitButton", &PcOptions::QuitButton);
}

void PcOptions::Start() {
    hh::Prefs& prefs = hh::PrefsStore();
    listening = -1;
    // Loaded before the sensitivity slider and ShowLabels read from it.
    Controls().Load(prefs);
    Sensitivity->SetValueWithoutNotify(Controls().mouseSensitivity);

    // The scene's own field of view stands until the player picks one.
    if (hh::Camera* cam = hh::Camera::main()) {
        if (prefs.HasKey("FieldOfView")) cam->fieldOfView = Stored("FieldOfView", cam->fieldOfView);
        // A notifying set would run SetFieldOfView and store the scene's own angle as if the
        // player had picked it; HasKey would then hold in every later scene.
        FieldOfView->SetValueWithoutNotify(cam->fieldOfView);
        cam->fieldOfView = FieldOfView->value();  // within the slider's range, like a choice
    }

    // The sliders show the stored choice even where nothing is drawn (a headless run).
    Brightness->SetValueWithoutNotify(Stored("Brightness", kDefaultBrightness));
    // Read back from the slider rather than the prefs, so the value applied is the one shown;
    // render scale and both volumes do the same.
    hh::Graphics::SetBrightness(Brightness->value());
    RenderScale->SetValueWithoutNotify(Stored("RenderScale", kDefaultRenderScale));
    hh::Graphics::SetRenderScale(RenderScale->value());

    Effects->SetValueWithoutNotify(Stored("EffectsVolume", kDefaultVolume));
    mixer->SetFloat("VolumeEffects", Effects->value());
    Master->SetValueWithoutNotify(Stored("MasterVolume", kDefaultVolume));
    mixer->SetFloat("VolumeMaster", Master->value());

    // Without a current runtime the button is hidden too.
    if (Quit) Quit->SetActive(hh::Runtime::current() && hh::Runtime::current()->canQuit());
    ShowLabels();
}

void PcOptions::Update() {
    // The window may leave full screen by itself (a browser's Esc) and the store then follows it;
    // so does the label, while it is on screen.
    if (Panel && Panel->activeInHierarchy() && hh::PrefsStore().GetInt("Fullscreen", 0) != shownFullscreen) ShowLabels();
    if (listening < 0) return;
    int code = hh::Input::State().firstScancodeDown();
    if (code == hh::Scancode::kNone) return;
    hh::Action a = hh::Action(listening);
    // Cleared before ShowLabels runs, so the button shows its key again instead of "press a key".
    listening = -1;
    // Esc pauses and leaves menus: it keeps the old key rather than becoming one.
    if (code != hh::Scancode::kEscape) {
        // Starts equal to `a`, so a difference after SetKey means a second action changed too. If
        // Forward has W and Back has S, pressing S for Forward gives Forward S and Back W, and
        // both are stored.
        hh::Action swapped = a;
        if (Controls().SetKey(a, code, &swapped)) {
            hh::Prefs& prefs = hh::PrefsStore();
            prefs.SetInt(hh::ControlSettings::Info(a).prefsKey, Controls().Key(a));
            if (swapped != a) prefs.SetInt(hh::ControlSettings::Info(swapped).prefsKey, Controls().Key(swapped));
        }
    }
    ShowLabels();
}

// The array must follow the order of hh::Action and hold an entry for each value below Count:
// ShowLabels walks them all, and a missing entry would be read past the end.
hh::Button* PcOptions::KeyButton(hh::Action a) const {
    hh::Button* const buttons[] = {KeyForward, KeyBack, KeyLeft, KeyRight, KeyRun, KeyCrouch, KeyUse};
    return buttons[int(a)];
}

void PcOptions::ShowLabels() {
    InvertY->label = std::string("Invert Y: ") + OnOff(Controls().invertY);
    // Remembered so that Update can tell when the stored value has moved away from the label.
    shownFullscreen = hh::PrefsStore().GetInt("Fullscreen", 0);
    Fullscreen->label = std::string("Full screen: ") + OnOff(shownFullscreen == 1);
    MouseCapture->label = hh::PrefsStore().GetInt("MouseCapture", 1) == 1 ? "Mouse look: captured" : "Mouse look: drag";
    for (int i = 0; i < int(hh::Action::Count); ++i) {
        hh::Action a = hh::Action(i);
        std::string key = i == listening ? "press a key" : hh::Scancode::Label(Controls().Key(a));
        KeyButton(a)->label = std::string(hh::ControlSettings::Info(a).name) + ": " + key;
    }
}

// Pressing another key button while one is waiting just moves the wait; the first action keeps its
// key and gets its normal label back.
void PcOptions::Listen(hh::Action a) {
    listening = int(a);
    ShowLabels();
}

void PcOptions::SetSensitivity(float value) {
    Controls().mouseSensitivity = value;
    hh::PrefsStore().SetFloat("MouseSensitivity", value);
}

// Stored even when there is no main camera; from then on Start uses this value instead of the
// scene's.
void PcOptions::SetFieldOfView(float value) {
    if (hh::Camera* cam = hh::Camera::main()) cam->fieldOfView = value;
    hh::PrefsStore().SetFloat("FieldOfView", value);
}

void PcOptions::SetBrightness(float value) {
    hh::Graphics::SetBrightness(value);
    hh::PrefsStore().SetFloat("Brightness", value);
}

// The mixer parameter and the prefs key are different names, "VolumeEffects" and "EffectsVolume";
// the master volume follows the same pattern.
void PcOptions::SetEffectsVolume(float value) {
    mixer->SetFloat("VolumeEffects", value);
    hh::PrefsStore().SetFloat("EffectsVolume", value);
}

void PcOptions::SetMasterVolume(float value) {
    mixer->SetFloat("VolumeMaster", value);
    hh::PrefsStore().SetFloat("MasterVolume", value);
}

void PcOptions::SetRenderScale(float value) {
    hh::Graphics::SetRenderScale(value);
    hh::PrefsStore().SetFloat("RenderScale", value);
}

void PcOptions::InvertButton() {
    Controls().invertY = !Controls().invertY;
    hh::PrefsStore().SetInt("InvertY", Controls().invertY ? 1 : 0);
    ShowLabels();
}

// Changes only the stored flag. Any value other than 1 counts as off, so the next press stores 1.
void PcOptions::FullscreenButton() {
    hh::Prefs& prefs = hh::PrefsStore();
    prefs.SetInt("Fullscreen", prefs.GetInt("Fullscreen", 0) == 1 ? 0 : 1);
    ShowLabels();
}

// The default here must match the one in ShowLabels: with nothing stored the mouse counts as
// captured, so the first press stores 0.
void PcOptions::CaptureButton() {
    hh::Prefs& prefs = hh::PrefsStore();
    prefs.SetInt("MouseCapture", prefs.GetInt("MouseCapture", 1) == 1 ? 0 : 1);
    ShowLabels();
}

void PcOptions::BindForward() { Listen(hh::Action::Forward); }
void PcOptions::BindBack() { Listen(hh::Action::Back); }
void PcOptions::BindLeft() { Listen(hh::Action::Left); }
void PcOptions::BindRight() { Listen(hh::Action::Right); }
void PcOptions::BindRun() { Listen(hh::Action::Run); }
void PcOptions::BindCrouch() { Listen(hh::Action::Crouch); }
void PcOptions::BindUse() { Listen(hh::Action::Use); }

// Drops a pending wait first, or the next key pressed would rebind an action just reset. Only the
// key entries are deleted from the prefs; the stored sensitivity and invert Y stay.
void PcOptions::ResetKeysButton() {
    listening = -1;
    Controls().ResetKeys();
    hh::Prefs& prefs = hh::PrefsStore();
    for (int i = 0; i < int(hh::Action::Count); ++i) prefs.DeleteKey(hh::ControlSettings::Info(hh::Action(i)).prefsKey);
    ShowLabels();
}

// BackPanel is hidden before the list is built, so it never enters `covered` and BackButton has to
// show it separately.
void PcOptions::OpenButton() {
    BackPanel->SetActive(false);
    // Everything else on the canvas goes, not only the panel that opened this one: the controls
    // of play and the prompts sit under the backdrop's empty places, and a press there would reach
    // them.
    if (!Panel->activeSelf()) {
        // Built only when the panel was closed, so a second open cannot replace the list with an
        // empty one. Only active siblings go in: with the play controls showing and a prompt
        // already hidden, Back shows the controls and leaves the prompt hidden.
        covered.clear();
        if (hh::GameObject* canvas = Panel->parent())
            for (hh::GameObject* o : canvas->children())
                if (o != Panel && o->isAlive() && o->activeSelf()) covered.push_back(o);
        for (hh::GameObject* o : covered) o->SetActive(false);
    }
    Panel->SetActive(true);
}

// Ends any wait for a key, so that a key pressed after leaving is not taken as a binding.
void PcOptions::BackButton() {
    listening = -1;
    ShowLabels();
    Panel->SetActive(false);
    for (hh::GameObject* o : covered) o->SetActive(true);
    covered.clear();
    BackPanel->SetActive(true);
}

void PcOptions::QuitButton() {
    if (hh::Runtime* rt = hh::Runtime::current()) rt->RequestQuit();
}

}  // namespace house
