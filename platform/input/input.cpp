/*
 * Turns key names into scancodes and scancodes into labels, and collects keyboard, mouse and pad
 * input for the game to read. The setters compare each new state with the stored one, so a press
 * is flagged only when a key or button goes from up to down. EndFrame drops those flags and the
 * frame's motion but keeps what is held, so it has to run after the frame's readers. Clear lets go
 * of everything held.
 */
#include "platform/input/input.h"

#include <cctype>
#include <cstring>

namespace hh {

namespace {

// Names that are not a single letter or digit, with where the US layout puts them.
struct NamedKey {
    const char* name;  // the game's lower-case key name
    const char* label; // as shown to a player
    int code;
};
constexpr NamedKey kNamed[] = {
    {"return", "Enter", 40},         {"escape", "Esc", 41},          {"backspace", "Backspace", 42},
    {"tab", "Tab", 43},              {"space", "Space", 44},         {"-", "-", 45},
    {"=", "=", 46},                  {"[", "[", 47},                 {"]", "]", 48},
    {"\\", "\\", 49},                {";", ";", 51},                 {"'", "'", 52},
    {"`", "`", 53},                  {",", ",", 54},                 {".", ".", 55},
    {"/", "/", 56},                  {"caps lock", "Caps Lock", 57}, {"insert", "Insert", 73},
    {"home", "Home", 74},            {"page up", "Page Up", 75},     {"delete", "Delete", 76},
    {"end", "End", 77},              {"page down", "Page Down", 78}, {"right", "Right", 79},
    {"left", "Left", 80},            {"down", "Down", 81},           {"up", "Up", 82},
    {"left ctrl", "Left Ctrl", 224}, {"left shift", "Left Shift", 225}, {"left alt", "Left Alt", 226},
    {"right ctrl", "Right Ctrl", 228}, {"right shift", "Right Shift", 229}, {"right alt", "Right Alt", 230},
};

}  // namespace

// Letters and digits are computed, the rest looked up. A single letter may be upper case, but
// longer names must match the table exactly. Zero has its own case because its code follows that
// of 9: "1" gives 30, "9" gives 38, "0" gives 39.
int Scancode::FromName(const std::string& name) {
    if (name.size() == 1) {
        char c = char(std::tolower(static_cast<unsigned char>(name[0])));
        if (c >= 'a' && c <= 'z') return kA + (c - 'a');
        if (c >= '1' && c <= '9') return 30 + (c - '1');
        if (c == '0') return 39;
    }
    // A lone "f" was already taken as a letter above. "f12" gives 58 + 12 - 1 = 69; "f0", "f13"
    // and "f1a" give kNone.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return kNone;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) return 58 + n - 1;
        return kNone;
    }
    for (const NamedKey& k : kNamed)
        if (name == k.name) return k.code;
    return kNone;
}

namespace {
// Shared by all Label calls; while null, the built-in US names are used.
Scancode::Labeler labeler = nullptr;
}  // namespace

void Scancode::SetLabeler(Labeler l) { labeler = l; }

// An empty answer from the labeler falls through to the built-in names, and a code unknown to both
// gives "?". The ranges reverse FromName: 69 gives 69 - 57, so "F12".
std::string Scancode::Label(int code) {
    if (labeler)
        if (std::string s = labeler(code); !s.empty()) return s;
    if (code >= kA && code < kA + 26) return std::string(1, char('A' + (code - kA)));
    if (code >= 30 && code <= 38) return std::string(1, char('1' + (code - 30)));
    if (code == 39) return "0";
    if (code >= 58 && code <= 69) return "F" + std::to_string(code - 57);
    for (const NamedKey& k : kNamed)
        if (code == k.code) return k.label;
    return "?";
}

// Name and scancode are tracked separately, so an empty name or an out-of-range code skips only
// its own half.
void InputState::SetKey(const std::string& name, int scancode, bool down) {
    if (!name.empty()) {
        if (down) {
            // insert reports true only for a name not yet held, so repeated down events make one
            // press.
            if (held_.insert(name).second) downThisFrame_.insert(name);
        } else if (held_.erase(name)) {
            upThisFrame_.insert(name);
        }
    }
    if (!InRange(scancode)) return;
    if (down && !scan_[scancode]) {
        scanDown_[scancode] = true;
        // Keeps the earliest press of the frame; later ones don't replace it until EndFrame resets
        // it.
        if (firstScanDown_ == Scancode::kNone) firstScanDown_ = scancode;
    }
    scan_[scancode] = down;
}

void InputState::SetPadButton(PadButton b, bool down) {
    int i = int(b);
    if (i < 0 || i >= int(PadButton::Count)) return;
    // The flag outlives a release in the same frame, so a quick tap is still seen.
    if (down && !pad_[i]) padDown_[i] = true;
    pad_[i] = down;
}

void InputState::SetMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    if (down && !mouse_[button]) mouseDown_[button] = true;
    mouse_[button] = down;
}

bool InputState::GetMouseButton(int button) const { return button >= 0 && button <= 2 && mouse_[button]; }
bool InputState::GetMouseButtonDown(int button) const { return button >= 0 && button <= 2 && mouseDown_[button]; }

float InputState::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void InputState::EndFrame() {
    downThisFrame_.clear();
    upThisFrame_.clear();
    for (bool& b : mouseDown_) b = false;
    std::memset(scanDown_, 0, sizeof scanDown_);
    firstScanDown_ = Scancode::kNone;
    std::memset(padDown_, 0, sizeof padDown_);
    pointerEvents_.clear();
    // Only the mouse axes are per-frame motion; other axes keep their value until set again or
    // cleared.
    axes_["Mouse X"] = 0;
    axes_["Mouse Y"] = 0;
    lookDelta = {};
}

void InputState::Clear() {
    // Names are copied before held_ is emptied, so each held key still reports a release this
    // frame. A further down event for it then counts as a new press.
    for (auto& k : held_) upThisFrame_.insert(k);
    held_.clear();
    for (bool& b : mouse_) b = false;
    std::memset(scan_, 0, sizeof scan_);
    std::memset(pad_, 0, sizeof pad_);
    padMove = padLook = {};
    lookDelta = {};
    axes_.clear();
    touches.clear();
}

}  // namespace hh
