// Live input: SDL events as the game reads them — key names, the mouse as pointer -1 and as the
// look axes, fingers as pointers 0, 1, ... and the list of touches, letting go on focus loss.
#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/sdl_input.h"

namespace hh {
namespace {

// A 1280 x 720 window showing a 1920 x 1080 canvas: canvas = window * 1.5, y flipped.
PointerSpace Space() {
    // The window centre (640, 360) becomes (960, 540), and the window's top edge, y = 0, becomes
    // canvas y = 1080. The first two values are the window size, which finger positions need
    // because SDL gives them as fractions.
    return {1280, 720, [](Vec2 p) { return Vec2{p.x * 1.5f, (720 - p.y) * 1.5f}; }};
}

// The scancode stays zero, which is SDL_SCANCODE_UNKNOWN, so a test that cares about the key's
// place must set it itself.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The default which stands for a real mouse; SDL_TOUCH_MOUSEID marks an event SDL made from a
// touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// Position and relative motion are set independently, so they need not agree with earlier events.
// SDL counts y downwards, so a negative dy means the mouse moved up.
SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    return e;
}

// SDL reports finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlInputTest : public ::testing::Test {
public:
    // State and signals build up over the whole test; nothing here resets a signal once it is set.
    void Feed(const SDL_Event& e) { input.Handle(e, state, Space(), &signals); }
    // Copies the events before EndFrame clears them. Calling this also ends the frame, so look
    // motion and fresh presses must be read first.
    std::vector<PointerEvent> Events() {
        std::vector<PointerEvent> out = state.pointerEvents();
        state.EndFrame();
        return out;
    }

    SdlInput input;
    InputState state;
    InputSignals signals;
};

TEST_F(SdlInputTest, KeysReachTheGameByLowerCaseName) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    const Case cases[] = {{SDLK_w, "w"},         {SDLK_a, "a"},           {SDLK_k, "k"},
                          {SDLK_v, "v"},         {SDLK_e, "e"},           {SDLK_u, "u"},
                          {SDLK_LEFT, "left"},   {SDLK_UP, "up"},         {SDLK_ESCAPE, "escape"},
                          {SDLK_SPACE, "space"}, {SDLK_LSHIFT, "left shift"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SdlInput::KeyName(c.key), c.name);
        Feed(Key(SDL_KEYDOWN, c.key));
        EXPECT_TRUE(state.GetKey(c.name)) << c.name;
        EXPECT_TRUE(state.GetKeyDown(c.name)) << c.name;
        // Ends the frame of the first press. Without it GetKeyDown would still be true from that
        // press, and the repeat check below would prove nothing.
        state.EndFrame();
        Feed(Key(SDL_KEYDOWN, c.key, true));
        EXPECT_FALSE(state.GetKeyDown(c.name)) << "a held key's repeats are not new presses";
        Feed(Key(SDL_KEYUP, c.key));
        EXPECT_FALSE(state.GetKey(c.name)) << c.name;
    }
    // Set by the Escape case in the loop and still set here, since signals are not cleared with
    // the frame.
    EXPECT_TRUE(signals.pause) << "Esc asks for the pause button";
    EXPECT_EQ(SdlInput::KeyName(SDLK_UNKNOWN), "");
}

TEST_F(SdlInputTest, KeysKeepTheirPlaceWhateverTheLayoutPrints) {
    // AZERTY: the key in W's place types "z", the one in Z's place types "w".
    SDL_Event zInWsPlace = Key(SDL_KEYDOWN, SDLK_z);
    // The event now carries two identities: the name comes from the keycode, the place from the
    // scancode.
    zInWsPlace.key.keysym.scancode = SDL_SCANCODE_W;
    Feed(zInWsPlace);
    EXPECT_TRUE(state.GetKey("z")) << "by name, what the layout prints";
    EXPECT_TRUE(state.GetScancode(Scancode::kW)) << "by place, where W sits";
    EXPECT_TRUE(state.settings.Held(state, Action::Forward));
    EXPECT_EQ(state.firstScancodeDown(), Scancode::kW);
    state.EndFrame();
    // The key is still held; only the record of a new press ends with the frame.
    EXPECT_EQ(state.firstScancodeDown(), Scancode::kNone);
    // Reusing the event keeps both keycode and scancode, so the release matches the press by name
    // and by place.
    zInWsPlace.type = SDL_KEYUP;
    Feed(zInWsPlace);
    EXPECT_FALSE(state.settings.Held(state, Action::Forward));
    // A name alone (scripts, tests) is held at the US place of that name.
    state.SetKey("w", true);
    EXPECT_TRUE(state.GetScancode(Scancode::kW));
}

TEST_F(SdlInputTest, ACapturedMouseLooksAndItsLeftButtonIsNoPointer) {
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360));
    input.SetMouseCaptured(true, state);
    std::vector<PointerEvent> ev = Events();
    // No button-up was fed: the second event comes from SetMouseCaptured itself, so a widget under
    // the press is not left waiting.
    ASSERT_EQ(ev.size(), 2u) << "a press held as a pointer lets go when the mouse is captured";
    EXPECT_EQ(ev[1].type, PointerEventType::Up);
    EXPECT_TRUE(state.mouseCaptured);
    Feed(Motion(640, 360, 30, -20));
    Feed(Motion(640, 360, 5, 0));
    // The two motions add up: x is 30 + 5 = 35, and y is -(-20 + 0) = 20 after the flip.
    EXPECT_EQ(state.lookDelta, (Vec2{35, 20})) << "pixels, y up";
    // The button was still physically down, so it goes up first to make the next down a fresh
    // press. That press reaches the game as mouse button 0 but makes no pointer event.
    Feed(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 360));
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360));
    EXPECT_TRUE(state.GetMouseButtonDown(0));
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(state.lookDelta, (Vec2{})) << "cleared with the frame";
    // Once released, motion no longer feeds lookDelta.
    input.SetMouseCaptured(false, state);
    Feed(Motion(100, 100, 10, 0));
    EXPECT_EQ(state.lookDelta, (Vec2{}));
}

TEST_F(SdlInputTest, TheLeftButtonIsAPointerOnTheCanvas) {
    Feed(Motion(100, 100, 0, 0));
    EXPECT_TRUE(Events().empty()) << "moving without a press is no pointer event";
    // x is 100 * 1.5 = 150 and y is (720 - 100) * 1.5 = 930. The position follows the mouse even
    // with no button down.
    EXPECT_EQ(state.mousePosition, (Vec2{150, 930}));
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360));
    EXPECT_TRUE(state.GetMouseButton(0));
    Feed(Motion(650, 350, 10, -10));
    Feed(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 650, 350));
    // Press, move and release all fall within one frame, and each must survive in order rather
    // than collapse into a final state.
    std::vector<PointerEvent> ev = Events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, PointerEventType::Down);
    EXPECT_EQ(ev[0].pointer.id, -1);
    EXPECT_EQ(ev[0].pointer.position, (Vec2{960, 540}));
    EXPECT_EQ(ev[1].type, PointerEventType::Move);
    // Window (650, 350) gives 650 * 1.5 = 975 and (720 - 350) * 1.5 = 555.
    EXPECT_EQ(ev[1].pointer.position, (Vec2{975, 555}));
    EXPECT_EQ(ev[2].type, PointerEventType::Up);
    EXPECT_FALSE(state.GetMouseButton(0));
    // A second up (the press began outside the window) makes no event.
    Feed(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 650, 350));
    EXPECT_TRUE(Events().empty());
}

TEST_F(SdlInputTest, MouseMotionFeedsTheLookAxesAndTheRightButtonIsHeld) {
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
    EXPECT_TRUE(state.GetMouseButton(1));
    EXPECT_TRUE(state.pointerEvents().empty()) << "the right button clicks nothing";
    // Motion within a frame is summed: 20 + 10 = 30 across, and -10 turned over gives 10 up. The
    // axis is that sum times kMouseAxisPerPixel.
    Feed(Motion(30, 0, 20, -10));
    Feed(Motion(40, 0, 10, 0));
    EXPECT_FLOAT_EQ(state.GetAxis("Mouse X"), 30 * SdlInput::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(state.GetAxis("Mouse Y"), 10 * SdlInput::kMouseAxisPerPixel) << "up is positive";
    state.EndFrame();
    EXPECT_EQ(state.GetAxis("Mouse X"), 0) << "motion counts per frame";
    // A held button outlasts the frame, unlike the motion.
    EXPECT_TRUE(state.GetMouseButton(1));
}

// SDL can report one touch both as a finger and as a made-up mouse. Taking both would turn a
// single contact into two pointers.
TEST_F(SdlInputTest, TouchMadeMouseEventsAreIgnored) {
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360, SDL_TOUCH_MOUSEID));
    Feed(Motion(700, 360, 60, 0, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(state.GetMouseButton(0));
    EXPECT_EQ(state.GetAxis("Mouse X"), 0);
}

TEST_F(SdlInputTest, FingersArePointersWithTheLowestFreeIds) {
    // SDL's finger ids can be any number, so they are mapped to small pointer ids: 501 takes 0 and
    // 502 takes 1.
    Feed(Finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERDOWN, 502, 0.25f, 1.0f));
    ASSERT_EQ(state.touches.size(), 2u);
    EXPECT_EQ(state.touches[0].id, 0);
    EXPECT_EQ(state.touches[0].position, (Vec2{960, 540}));
    EXPECT_EQ(state.touches[1].id, 1);
    // 0.25 of 1280 is 320, or 480 on the canvas; 1.0 is the bottom edge, which the flip turns into
    // y = 0.
    EXPECT_EQ(state.touches[1].position, (Vec2{480, 0}));
    Feed(Finger(SDL_FINGERMOTION, 502, 0.5f, 1.0f));
    EXPECT_EQ(state.touches[1].position, (Vec2{960, 0}));
    Feed(Finger(SDL_FINGERUP, 501, 0.5f, 0.5f));
    // The remaining touch moves to the front of the list but keeps id 1, so a list position must
    // not be used as an id.
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].id, 1) << "a finger keeps its id while it is down";
    Feed(Finger(SDL_FINGERDOWN, 503, 0, 0));
    // The newest finger comes first in the list because it took id 0, ahead of the older one with
    // id 1.
    EXPECT_EQ(state.touches[0].id, 0) << "the freed id is taken again";
    EXPECT_EQ(state.touches[1].id, 1);
    std::vector<PointerEvent> ev = Events();
    ASSERT_EQ(ev.size(), 5u);
    const PointerEventType types[] = {PointerEventType::Down, PointerEventType::Down, PointerEventType::Move,
                                      PointerEventType::Up, PointerEventType::Down};
    // In order: 501 down as 0, 502 down as 1, 502 moved, 501 up, then 503 down as the reused 0.
    const int ids[] = {0, 1, 1, 0, 0};
    for (size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].type, types[i]) << i;
        EXPECT_EQ(ev[i].pointer.id, ids[i]) << i;
    }
    // An up for a finger never seen down is dropped.
    Feed(Finger(SDL_FINGERUP, 999, 0, 0));
    EXPECT_TRUE(Events().empty());
}

TEST_F(SdlInputTest, FocusLossLetsGoOfEverything) {
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(Key(SDL_KEYDOWN, SDLK_w));
    Feed(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    // Called only to drop the two down events, so that the list read after the release holds
    // nothing but ups.
    Events();
    // The mouse and the finger count as pointers; the held key does not.
    EXPECT_EQ(input.pointersDown(), 2);
    Feed(lost);
    EXPECT_TRUE(signals.focusLost);
    // The test answers the focusLost signal with this call itself. No SDL up events are fed, so
    // the ups below must come from ReleaseAll's own record of what is down.
    input.ReleaseAll(state);
    std::vector<PointerEvent> ev = Events();
    ASSERT_EQ(ev.size(), 2u) << "an up for each pointer that was down, so widgets let go too";
    EXPECT_EQ(ev[0].type, PointerEventType::Up);
    EXPECT_EQ(ev[1].type, PointerEventType::Up);
    EXPECT_FALSE(state.GetKey("w"));
    EXPECT_FALSE(state.GetMouseButton(0));
    EXPECT_TRUE(state.touches.empty());
    EXPECT_EQ(input.pointersDown(), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed(quit);
    EXPECT_TRUE(signals.quit);
}

}  // namespace
}  // namespace hh
