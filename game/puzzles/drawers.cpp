/*
 * Drives five sizes of drawer cabinet through shared helpers, with the cabinet classes supplying
 * only their objects and flags. While the player is in the volume, SelectPrompt casts the look-at
 * ray and turns the tag it hits into the one prompt to show; the button on that prompt calls a
 * numbered handler, which passes its drawer to Toggle or the key to TakeKey. Differences in clips,
 * sound order and debug drawing sit in kStyle, chosen by cabinet type at compile time. Position
 * ties it together: prompt k, tag k and handler k must mean the same drawer.
 */
#include "game/puzzles/drawers.h"
#include "game/core/scene_indices.h"

#include <span>

#include "game/core/look_at.h"
#include "game/core/mecanics.h"
#include "platform/core/camera.h"
#include "platform/render/debug_draw.h"

namespace house {

namespace {

// Position k is the tag of the cabinet's prompt k, counted from zero, and the first tag carries no
// number: index 0 is "Drawer", index 1 is "Drawer2". Prompts() has to follow this order and hold
// at most ten entries, or SelectPrompt would read past the table.
constexpr std::string_view kDrawerTags[] = {"Drawer",  "Drawer2", "Drawer3", "Drawer4", "Drawer5",
                                            "Drawer6", "Drawer7", "Drawer8", "Drawer9", "Drawer10"};

// The clip pair a cabinet's drawers carry. The sphere clips were named backwards in the models:
// "AClose" is the one that opens.
struct DrawerClips {
    // Clip names as handed to Animation::Play, so they must match the names in the model exactly.
    const char* open;
    const char* close;
};
constexpr DrawerClips kCube{"Cube.001|Open", "Cube.001|Close"};
constexpr DrawerClips kSphere{"Icosphere|AClose", "Icosphere|BOpen"};

// Everything that varies between cabinets apart from their number of drawers and their key.
struct CabinetStyle {
    DrawerClips clips;
    bool openingSoundLast;  // the eight-drawer cabinet starts the clip before the sound
    bool showsRay;          // the five- and ten-drawer cabinets show their look-at ray in the debug overlay
};
// The general template has null clip names, so a new cabinet type needs its own specialization
// before Toggle can play anything for it.
template <class K>
constexpr CabinetStyle kStyle{};
template <>
constexpr CabinetStyle kStyle<DrawerAnim2>{kSphere, false, false};
template <>
constexpr CabinetStyle kStyle<DrawerAnim4>{kCube, false, false};
template <>
constexpr CabinetStyle kStyle<DrawerAnim5>{kCube, false, true};
// The one style that differs in sound order; it shares its clips with the two-drawer cabinet.
template <>
constexpr CabinetStyle kStyle<DrawerAnim8>{kSphere, true, false};
template <>
constexpr CabinetStyle kStyle<DrawerAnim10>{kCube, false, true};

constexpr hh::Vec3 kRayGreen{0, 1, 0};

// Clears the cabinet's whole set of prompts. A null keyCanvas means there is no key prompt to
// hide.
void HidePrompts(std::span<hh::GameObject* const> prompts, hh::GameObject* keyCanvas) {
    for (hh::GameObject* p : prompts) LookAt::Hide(p);
    if (keyCanvas) LookAt::Hide(keyCanvas);
}

// The look-at test of every cabinet. `keyCanvas` and `key` are null in cabinets without a key.
// With `showsRay`, a hit also leaves the ray in the debug overlay, to place drawers by eye.
void SelectPrompt(const hh::Collider& other, hh::RaycastHit& vision, std::span<hh::GameObject* const> prompts,
                  hh::GameObject* keyCanvas, hh::GameObject* key, bool showsRay) {
    // Returns before touching a prompt, so another body resting in the volume does not hide what
    // the player's own test has just shown.
    if (!LookAt::IsPlayer(other)) return;
    // A ray that meets nothing and a hit for which HitTag gives null both end as a null tag, and
    // both hide everything.
    const std::string* tag = LookAt::Cast(vision, LookAt::kShort) ? LookAt::HitTag(vision) : nullptr;
    if (!tag) {
        HidePrompts(prompts, keyCanvas);
        return;
    }
    if (showsRay) {
        // There may be no main camera; the overlay line is then skipped and the selection goes on.
        if (hh::Camera* cam = hh::Camera::main())
            hh::Debug::DrawRay(cam->position(), cam->forward() * LookAt::kShort, kRayGreen);
    }
    // Stays false when the ray meets something that is neither one of this cabinet's drawers nor
    // its key, such as a wall, and the last line then hides the prompts.
    bool matched = false;
    for (size_t k = 0; k < prompts.size(); ++k) {
        // Compares whole strings, so "Drawer" does not match "Drawer10". A tag beyond this
        // cabinet's size matches nothing: "Drawer7" at a five-drawer cabinet goes through the loop
        // and ends with all prompts hidden.
        if (*tag != kDrawerTags[k]) continue;
        matched = true;
        // For "Drawer3" k is 2, so prompt 2 is shown and the others are hidden in the same pass.
        // This is what moves the prompt when the player looks from one drawer to the next.
        for (size_t j = 0; j < prompts.size(); ++j) LookAt::SetShown(prompts[j], j == k);
        if (keyCanvas) LookAt::Hide(keyCanvas);
    }
    // Once taken, the key is no longer the cabinet's to give: another "Key" object within reach
    // (a pickup lying beside the cabinet) must not bring the prompt back and hand the key out twice.
    if (keyCanvas && *tag == "Key" && key->isAlive()) {
        matched = true;
        LookAt::Show(keyCanvas);
    }
    // Also reached for a "Key" tag once this cabinet's key is gone, which takes the prompt down.
    if (!matched) HidePrompts(prompts, keyCanvas);
}

// A press on drawer k's prompt: the open flag decides which way it goes, whatever is playing.
template <class K>
void Toggle(K& cabinet, hh::GameObject* prompt, hh::Animation* drawer, bool& isOpen) {
    // Resolved from the cabinet's type, so one body serves all five classes without a virtual call
    // or a stored style. K must offer Controller and Close.
    constexpr CabinetStyle style = kStyle<K>;
    // isOpen refers to the cabinet's own member, so the change lasts until the next press: false
    // plays the opening clip and becomes true, then true plays the closing clip and becomes false.
    if (isOpen) {
        drawer->Play(style.clips.close);
        // Hidden on the press itself; a later look-at test can show it again if the player still
        // faces the drawer, which is how the opposite move becomes available.
        LookAt::Hide(prompt);
        // Changes at once rather than when the clip ends, so a quick second press turns the drawer
        // round instead of repeating the move.
        isOpen = false;
        // The source's own clip is the opening sound, so the closing one is passed as a one-shot
        // and the assigned clip stays in place.
        cabinet.Controller->PlayOneShot(cabinet.Close, 1.0f);
        return;
    }
    // The two tests of openingSoundLast are opposites, so the opening sound starts exactly once,
    // either before or after the clip.
    if (!style.openingSoundLast) cabinet.Controller->Play();
    drawer->Play(style.clips.open);
    LookAt::Hide(prompt);
    isOpen = true;
    if (style.openingSoundLast) cabinet.Controller->Play();
}

// Taking the key; `flag` is null where the key opens nothing.
void TakeKey(hh::AudioSource* pick, hh::GameObject* key, hh::GameObject* keyCanvas, hh::GameObject* image,
             bool* flag) {
    pick->Play();
    // Destroying the key is also what records it as taken: SelectPrompt asks isAlive before it
    // offers the key prompt again.
    hh::Component::Destroy(key);
    // Done here because the prompt would otherwise stay up until the next look-at test.
    LookAt::Hide(keyCanvas);
    LookAt::Show(image);
    if (flag) *flag = true;
}

}  // namespace

// Counts from one, unlike the table: 1 gives "Drawer", 10 gives "Drawer10", and 0 or 11 gives an
// empty view. The range is checked before indexing, and the views refer to string literals, so
// they stay valid.
std::string_view DrawerTag(int k) { return k >= 1 && k <= 10 ? kDrawerTags[k - 1] : std::string_view(); }

// --- DrawerAnim2 -----------------------------------------------------------------------------

void DrawerAnim2::Start() { isOpen = false; }
void DrawerAnim2::OnTriggerStay(hh::Collider& other) {
    // The two nulls mark a cabinet without a key, so a "Key" tag in reach is treated like any
    // other foreign tag.
    SelectPrompt(other, vision, Prompts(), nullptr, nullptr, kStyle<DrawerAnim2>.showsRay);
}
// Hides explicitly, since the stay test that normally updates the prompts stops once the player is
// outside.
void DrawerAnim2::OnTriggerExit() { HidePrompts(Prompts(), nullptr); }

// Each handler joins a prompt, a drawer and a flag with the same number. Mixing numbers would hide
// one drawer's prompt while moving another, or let two drawers share one open flag.
void DrawerAnim2::OnButtonPress() { Toggle(*this, Canvas, Drawer, isOpen); }
void DrawerAnim2::OnButtonPress2() { Toggle(*this, Canvas2, Drawer2, isOpen2); }

// The strings are the names by which buttons and scene data refer to these members, so they have
// to change together with whatever uses them.
void DrawerAnim2::Describe(hh::KindBuilder<DrawerAnim2>& k) {
    k.field("Canvas", &DrawerAnim2::Canvas)
        .field("Canvas2", &DrawerAnim2::Canvas2)
        .state("vision", &DrawerAnim2::vision)
        .field("Drawer", &DrawerAnim2::Drawer)
        .field("Drawer2", &DrawerAnim2::Drawer2)
        .field("Controller", &DrawerAnim2::Controller)
        .field("Close", &DrawerAnim2::Close)
        .state("isOpen", &DrawerAnim2::isOpen)
        .state("isOpen2", &DrawerAnim2::isOpen2)
        .handler("OnButtonPress", &DrawerAnim2::OnButtonPress)
        .handler("OnButtonPress2", &DrawerAnim2::OnButtonPress2);
}

// --- DrawerAnim4 -----------------------------------------------------------------------------

void DrawerAnim4::Start() { isOpen = false; }
void DrawerAnim4::OnTriggerStay(hh::Collider& other) {
    // Key must be set whenever KeyCanvas is, because the key branch calls isAlive on it without a
    // null test.
    SelectPrompt(other, vision, Prompts(), KeyCanvas, Key, kStyle<DrawerAnim4>.showsRay);
}
void DrawerAnim4::OnTriggerExit() { HidePrompts(Prompts(), KeyCanvas); }

void DrawerAnim4::OnButtonPress() { Toggle(*this, Canvas, Drawer, isOpen); }
void DrawerAnim4::OnButtonPress2() { Toggle(*this, Canvas2, Drawer2, isOpen2); }
void DrawerAnim4::OnButtonPress3() { Toggle(*this, Canvas3, Drawer3, isOpen3); }
// The odd spelling is also the string registered in Describe, so a rename must cover both and
// every button bound to it.
void DrawerAnim4::OnButtonPres4s() { Toggle(*this, Canvas4, Drawer4, isOpen4); }

// The two key handlers differ only in the flag they set, so the button's binding decides what this
// cabinet's key opens.
void DrawerAnim4::OnButtonPressKey() { TakeKey(Pick, Key, KeyCanvas, Image, &Mecanics::KeyBasement); }
// Takes the same key object as the handler above; since that object is destroyed, a cabinet gives
// out one key at most.
void DrawerAnim4::OnButtonPressKeyStrange() { TakeKey(Pick, Key, KeyCanvas, Image, &Mecanics::StrangeKey); }

void DrawerAnim4::Describe(hh::KindBuilder<DrawerAnim4>& k) {
    k.field("Canvas", &DrawerAnim4::Canvas)
        .field("Canvas2", &DrawerAnim4::Canvas2)
        .field("Canvas3", &DrawerAnim4::Canvas3)
        .field("Canvas4", &DrawerAnim4::Canvas4)
        .state("vision", &DrawerAnim4::vision)
        .field("Key", &DrawerAnim4::Key)
        .field("KeyCanvas", &DrawerAnim4::KeyCanvas)
        .field("Drawer", &DrawerAnim4::Drawer)
        .field("Drawer2", &DrawerAnim4::Drawer2)
        .field("Drawer3", &DrawerAnim4::Drawer3)
        .field("Drawer4", &DrawerAnim4::Drawer4)
        .field("Controller", &DrawerAnim4::Controller)
        .field("Close", &DrawerAnim4::Close)
        .field("Image", &DrawerAnim4::Image)
        .field("Pick", &DrawerAnim4::Pick)
        .state("isOpen", &DrawerAnim4::isOpen)
        .state("isOpen2", &DrawerAnim4::isOpen2)
        .state("isOpen3", &DrawerAnim4::isOpen3)
        .state("isOpen4", &DrawerAnim4::isOpen4)
        .handler("OnButtonPress", &DrawerAnim4::OnButtonPress)
        .handler("OnButtonPress2", &DrawerAnim4::OnButtonPress2)
        .handler("OnButtonPress3", &DrawerAnim4::OnButtonPress3)
        .handler("OnButtonPres4s", &DrawerAnim4::OnButtonPres4s)
        .handler("OnButtonPressKey", &DrawerAnim4::OnButtonPressKey)
        .handler("OnButtonPressKeyStrange", &DrawerAnim4::OnButtonPressKeyStrange);
}

// --- DrawerAnim5 -----------------------------------------------------------------------------

void DrawerAnim5::Start() { isOpen = false; }
void DrawerAnim5::OnTriggerStay(hh::Collider& other) {
    // The style turns the debug ray on here; it is drawn on any tagged hit, not only on drawers of
    // this cabinet.
    SelectPrompt(other, vision, Prompts(), KeyCanvas, Key, kStyle<DrawerAnim5>.showsRay);
}
// Includes the key prompt, which could otherwise stay on screen after the player walks off while
// facing the key.
void DrawerAnim5::OnTriggerExit() { HidePrompts(Prompts(), KeyCanvas); }

void DrawerAnim5::OnButtonPress() { Toggle(*this, Canvas, Drawer, isOpen); }
void DrawerAnim5::OnButtonPress2() { Toggle(*this, Canvas2, Drawer2, isOpen2); }
void DrawerAnim5::OnButtonPress3() { Toggle(*this, Canvas3, Drawer3, isOpen3); }
void DrawerAnim5::OnButtonPres4s() { Toggle(*this, Canvas4, Drawer4, isOpen4); }
// The fifth drawer keeps its own flag, so it can stand open or shut whatever the other four do.
void DrawerAnim5::OnButtonPress5() { Toggle(*this, Canvas5, Drawer5, isOpen5); }

void DrawerAnim5::OnButtonPressKey() {
    // The same cabinet stands in two floors; its key belongs to the door of the floor it is on.
    bool* flag = nullptr;
    // The scene is read at the moment of the press. In a scene that is neither of the two, flag
    // stays null: the key still disappears and its icon appears, but no door flag is set.
    if (hh::Scenes::ActiveIndex() == kScenes.bedroomKey) flag = &Mecanics::KeyBedroom;
    else if (hh::Scenes::ActiveIndex() == kScenes.basementKey) flag = &Mecanics::KeyBasement;
    TakeKey(Pick, Key, KeyCanvas, Image, flag);
}

// Open flags are registered as state and object references as fields, so a new drawer needs an
// entry of each kind as well as its handler.
void DrawerAnim5::Describe(hh::KindBuilder<DrawerAnim5>& k) {
    k.field("Canvas", &DrawerAnim5::Canvas)
        .field("Canvas2", &DrawerAnim5::Canvas2)
        .field("Canvas3", &DrawerAnim5::Canvas3)
        .field("Canvas4", &DrawerAnim5::Canvas4)
        .field("Canvas5", &DrawerAnim5::Canvas5)
        .state("vision", &DrawerAnim5::vision)
        .field("Key", &DrawerAnim5::Key)
        .field("KeyCanvas", &DrawerAnim5::KeyCanvas)
        .field("Drawer", &DrawerAnim5::Drawer)
        .field("Drawer2", &DrawerAnim5::Drawer2)
        .field("Drawer3", &DrawerAnim5::Drawer3)
        .field("Drawer4", &DrawerAnim5::Drawer4)
        .field("Drawer5", &DrawerAnim5::Drawer5)
        .field("Controller", &DrawerAnim5::Controller)
        .field("Close", &DrawerAnim5::Close)
        .field("Image", &DrawerAnim5::Image)
        .field("Pick", &DrawerAnim5::Pick)
        .state("isOpen", &DrawerAnim5::isOpen)
        .state("isOpen2", &DrawerAnim5::isOpen2)
        .state("isOpen3", &DrawerAnim5::isOpen3)
        .state("isOpen4", &DrawerAnim5::isOpen4)
        .state("isOpen5", &DrawerAnim5::isOpen5)
        .handler("OnButtonPress", &DrawerAnim5::OnButtonPress)
        .handler("OnButtonPress2", &DrawerAnim5::OnButtonPress2)
        .handler("OnButtonPress3", &DrawerAnim5::OnButtonPress3)
        .handler("OnButtonPres4s", &DrawerAnim5::OnButtonPres4s)
        .handler("OnButtonPress5", &DrawerAnim5::OnButtonPress5)
        .handler("OnButtonPressKey", &DrawerAnim5::OnButtonPressKey);
}

// --- DrawerAnim8 -----------------------------------------------------------------------------

void DrawerAnim8::Start() { isOpen = false; }
void DrawerAnim8::OnTriggerStay(hh::Collider& other) {
    // With eight prompts the loop compares tags up to "Drawer8"; "Drawer9" and "Drawer10" count as
    // foreign and hide the prompts.
    SelectPrompt(other, vision, Prompts(), KeyCanvas, Key, kStyle<DrawerAnim8>.showsRay);
}
void DrawerAnim8::OnTriggerExit() { HidePrompts(Prompts(), KeyCanvas); }

// For this type Toggle starts the opening clip first and the sound last. Closing follows the same
// order as in the other cabinets.
void DrawerAnim8::OnButtonPress() { Toggle(*this, Canvas, Drawer, isOpen); }
void DrawerAnim8::OnButtonPress2() { Toggle(*this, Canvas2, Drawer2, isOpen2); }
void DrawerAnim8::OnButtonPress3() { Toggle(*this, Canvas3, Drawer3, isOpen3); }
void DrawerAnim8::OnButtonPres4s() { Toggle(*this, Canvas4, Drawer4, isOpen4); }
void DrawerAnim8::OnButtonPress5() { Toggle(*this, Canvas5, Drawer5, isOpen5); }
void DrawerAnim8::OnButtonPress6() { Toggle(*this, Canvas6, Drawer6, isOpen6); }
void DrawerAnim8::OnButtonPress7() { Toggle(*this, Canvas7, Drawer7, isOpen7); }
void DrawerAnim8::OnButtonPress8() { Toggle(*this, Canvas8, Drawer8, isOpen8); }

// The flag is fixed, without the scene test of the five-drawer cabinet, so this key means the same
// wherever the cabinet stands.
void DrawerAnim8::OnButtonPressKey() { TakeKey(Pick, Key, KeyCanvas, Image, &Mecanics::KeyOffice); }

// The handler for the fourth drawer is registered under its irregular name here too, which matters
// when wiring buttons by pattern.
void DrawerAnim8::Describe(hh::KindBuilder<DrawerAnim8>& k) {
    k.field("Canvas", &DrawerAnim8::Canvas)
        .field("Canvas2", &DrawerAnim8::Canvas2)
        .field("Canvas3", &DrawerAnim8::Canvas3)
        .field("Canvas4", &DrawerAnim8::Canvas4)
        .field("Canvas5", &DrawerAnim8::Canvas5)
        .field("Canvas6", &DrawerAnim8::Canvas6)
        .field("Canvas7", &DrawerAnim8::Canvas7)
        .field("Canvas8", &DrawerAnim8::Canvas8)
        .field("Key", &DrawerAnim8::Key)
        .field("KeyCanvas", &DrawerAnim8::KeyCanvas)
        .state("vision", &DrawerAnim8::vision)
        .field("Drawer", &DrawerAnim8::Drawer)
        .field("Drawer2", &DrawerAnim8::Drawer2)
        .field("Drawer3", &DrawerAnim8::Drawer3)
        .field("Drawer4", &DrawerAnim8::Drawer4)
        .field("Drawer5", &DrawerAnim8::Drawer5)
        .field("Drawer6", &DrawerAnim8::Drawer6)
        .field("Drawer7", &DrawerAnim8::Drawer7)
        .field("Drawer8", &DrawerAnim8::Drawer8)
        .field("Controller", &DrawerAnim8::Controller)
        .field("Close", &DrawerAnim8::Close)
        .field("Image", &DrawerAnim8::Image)
        .field("Pick", &DrawerAnim8::Pick)
        .state("isOpen", &DrawerAnim8::isOpen)
        .state("isOpen2", &DrawerAnim8::isOpen2)
        .state("isOpen3", &DrawerAnim8::isOpen3)
        .state("isOpen4", &DrawerAnim8::isOpen4)
        .state("isOpen5", &DrawerAnim8::isOpen5)
        .state("isOpen6", &DrawerAnim8::isOpen6)
        .state("isOpen7", &DrawerAnim8::isOpen7)
        .state("isOpen8", &DrawerAnim8::isOpen8)
        .handler("OnButtonPress", &DrawerAnim8::OnButtonPress)
        .handler("OnButtonPress2", &DrawerAnim8::OnButtonPress2)
        .handler("OnButtonPress3", &DrawerAnim8::OnButtonPress3)
        .handler("OnButtonPres4s", &DrawerAnim8::OnButtonPres4s)
        .handler("OnButtonPress5", &DrawerAnim8::OnButtonPress5)
        .handler("OnButtonPress6", &DrawerAnim8::OnButtonPress6)
        .handler("OnButtonPress7", &DrawerAnim8::OnButtonPress7)
        .handler("OnButtonPress8", &DrawerAnim8::OnButtonPress8)
        .handler("OnButtonPressKey", &DrawerAnim8::OnButtonPressKey);
}

// --- DrawerAnim10 ----------------------------------------------------------------------------

void DrawerAnim10::Start() { isOpen = false; }
void DrawerAnim10::OnTriggerStay(hh::Collider& other) {
    // Ten prompts use the tag table to its end, so a larger cabinet would need more tags and a
    // wider range in DrawerTag first.
    SelectPrompt(other, vision, Prompts(), nullptr, nullptr, kStyle<DrawerAnim10>.showsRay);
}
// No key prompt exists here, so the null makes HidePrompts stop after the ten drawer prompts.
void DrawerAnim10::OnTriggerExit() { HidePrompts(Prompts(), nullptr); }

// All ten handlers share one Controller, so moving two drawers in quick succession sends both
// sounds to the same source.
void DrawerAnim10::OnButtonPress() { Toggle(*this, Canvas, Drawer, isOpen); }
void DrawerAnim10::OnButtonPress2() { Toggle(*this, Canvas2, Drawer2, isOpen2); }
void DrawerAnim10::OnButtonPress3() { Toggle(*this, Canvas3, Drawer3, isOpen3); }
void DrawerAnim10::OnButtonPres4s() { Toggle(*this, Canvas4, Drawer4, isOpen4); }
void DrawerAnim10::OnButtonPress5() { Toggle(*this, Canvas5, Drawer5, isOpen5); }
void DrawerAnim10::OnButtonPress6() { Toggle(*this, Canvas6, Drawer6, isOpen6); }
void DrawerAnim10::OnButtonPress7() { Toggle(*this, Canvas7, Drawer7, isOpen7); }
void DrawerAnim10::OnButtonPress8() { Toggle(*this, Canvas8, Drawer8, isOpen8); }
void DrawerAnim10::OnButtonPress9() { Toggle(*this, Canvas9, Drawer9, isOpen9); }
void DrawerAnim10::OnButtonPress10() { Toggle(*this, Canvas10, Drawer10, isOpen10); }

// A drawer's prompt, animation, flag and handler are four separate entries; leaving one out would
// affect that drawer alone, which makes the gap easy to miss.
void DrawerAnim10::Describe(hh::KindBuilder<DrawerAnim10>& k) {
    k.field("Canvas", &DrawerAnim10::Canvas)
        .field("Canvas2", &DrawerAnim10::Canvas2)
        .field("Canvas3", &DrawerAnim10::Canvas3)
        .field("Canvas4", &DrawerAnim10::Canvas4)
        .field("Canvas5", &DrawerAnim10::Canvas5)
        .field("Canvas6", &DrawerAnim10::Canvas6)
        .field("Canvas7", &DrawerAnim10::Canvas7)
        .field("Canvas8", &DrawerAnim10::Canvas8)
        .field("Canvas9", &DrawerAnim10::Canvas9)
        .field("Canvas10", &DrawerAnim10::Canvas10)
        .state("vision", &DrawerAnim10::vision)
        .field("Drawer", &DrawerAnim10::Drawer)
        .field("Drawer2", &DrawerAnim10::Drawer2)
        .field("Drawer3", &DrawerAnim10::Drawer3)
        .field("Drawer4", &DrawerAnim10::Drawer4)
        .field("Drawer5", &DrawerAnim10::Drawer5)
        .field("Drawer6", &DrawerAnim10::Drawer6)
        .field("Drawer7", &DrawerAnim10::Drawer7)
        .field("Drawer8", &DrawerAnim10::Drawer8)
        .field("Drawer9", &DrawerAnim10::Drawer9)
        .field("Drawer10", &DrawerAnim10::Drawer10)
        .field("Controller", &DrawerAnim10::Controller)
        .field("Close", &DrawerAnim10::Close)
        .state("isOpen", &DrawerAnim10::isOpen)
        .state("isOpen2", &DrawerAnim10::isOpen2)
        .state("isOpen3", &DrawerAnim10::isOpen3)
        .state("isOpen4", &DrawerAnim10::isOpen4)
        .state("isOpen5", &DrawerAnim10::isOpen5)
        .state("isOpen6", &DrawerAnim10::isOpen6)
        .state("isOpen7", &DrawerAnim10::isOpen7)
        .state("isOpen8", &DrawerAnim10::isOpen8)
        .state("isOpen9", &DrawerAnim10::isOpen9)
        .state("isOpen10", &DrawerAnim10::isOpen10)
        .handler("OnButtonPress", &DrawerAnim10::OnButtonPress)
        .handler("OnButtonPress2", &DrawerAnim10::OnButtonPress2)
        .handler("OnButtonPress3", &DrawerAnim10::OnButtonPress3)
        .handler("OnButtonPres4s", &DrawerAnim10::OnButtonPres4s)
        .handler("OnButtonPress5", &DrawerAnim10::OnButtonPress5)
        .handler("OnButtonPress6", &DrawerAnim10::OnButtonPress6)
        .handler("OnButtonPress7", &DrawerAnim10::OnButtonPress7)
        .handler("OnButtonPress8", &DrawerAnim10::OnButtonPress8)
        .handler("OnButtonPress9", &DrawerAnim10::OnButtonPress9)
        .handler("OnButtonPress10", &DrawerAnim10::OnButtonPress10);
}

}  // namespace house
