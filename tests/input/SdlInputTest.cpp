// The window's SDL events into input: synthetic events (no window, no SDL_Init), read back as the state of
// the frames that follow.
#include "engine/input/SdlInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/World.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using eng::Key;
using eng::SdlInput;
using eng::TouchPhase;

// Builds the event as SDL would deliver it, with x and y in window pixels from the top left. The
// which field tells a real mouse (0 here) from the pointer SDL makes up for a finger,
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(bool down, int x, int y, std::uint8_t button = SDL_BUTTON_LEFT, std::uint32_t which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, std::uint32_t which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL reports fingers as fractions of the window from 0 to 1, not in pixels, so these take another
// path through the mapping than the mouse does. The device id separates real touches from those
// made up from the mouse, SDL_MOUSE_TOUCHID.
SDL_Event Finger(std::uint32_t type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A nonzero repeat marks the key-down events that SDL sends again while a key is held.
SDL_Event KeyEvent(bool down, SDL_Keycode code, std::uint8_t repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event WindowEvent(std::uint8_t what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Uses an InputSystem without a world, so the tests drive its frames themselves: Feed() translates
// and queues an SDL event, Frame() applies what is queued. The reference in is bound to input's
// state and must be declared after it. The mapping is a plain member, so a test can change the
// window between events.
struct SdlInputTest : ::testing::Test {
  eng::InputSystem input;
  const eng::Input& in = input.state();
  double now = 0.0;
  // A 540 × 1170 window showing the game's 1080 × 2340 virtual screen.
  SdlInput::Mapping mapping{{540, 1170}, {1080, 2340}};

  void Feed(const SDL_Event& e) { SdlInput::Forward(input, e, mapping); }
  // The clock moves forward before it is handed over, so the first frame is at 1/64 s and each
  // later one has a greater time.
  void Frame() { input.NewFrame(now += 1.0 / 64.0); }
};

// The scale is 2 on both axes and y is flipped: window (100, 170) becomes x = 100 * 2 = 200 and y
// = (1170 - 170) * 2 = 2000. The release at window y 1170, the bottom edge, gives 0.
TEST_F(SdlInputTest, MousePressMoveReleaseLandAsButtonZeroScaledToTheScreen) {
  Feed(MouseButton(true, 100, 170));  // window y from the top; screen y from the bottom
  Frame();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.mousePosition(), glm::vec2(200, 2000));
  Feed(MouseMotion(300, 170));
  Frame();
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.mouseDelta(), glm::vec2(400, 0));
  Feed(MouseButton(false, 300, 1170));
  Frame();
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_EQ(in.mousePosition(), glm::vec2(600, 0));

  // SDL numbers the buttons left 1, middle 2, right 3, while the input has right as 1 and middle
  // as 2. The mapping therefore cannot be a plain subtraction.
  Feed(MouseButton(true, 10, 10, SDL_BUTTON_RIGHT));
  Feed(MouseButton(true, 10, 10, SDL_BUTTON_MIDDLE));
  Feed(MouseButton(true, 10, 10, SDL_BUTTON_X1));  // a button the program does not read
  Frame();
  EXPECT_TRUE(in.GetMouseButtonDown(1));
  EXPECT_TRUE(in.GetMouseButtonDown(2));
  EXPECT_FALSE(in.GetMouseButton(0));
}

TEST_F(SdlInputTest, ScalesByTheWindowsSizeWhateverItIs) {
  // The point at is in window pixels from the top; expected is in screen units from the bottom. In
  // the one-to-one case only the flip is left: 2340 - 585 = 1755.
  struct Case {
    glm::ivec2 window, screen;
    glm::ivec2 at;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {{540, 1170}, {1080, 2340}, {270, 585}, {540, 1170}},     // half-size window: the middle stays the middle
      {{1080, 2340}, {1080, 2340}, {270, 585}, {270, 1755}},    // one to one
      {{300, 650}, {1080, 2340}, {0, 0}, {0, 2340}},             // top left of a small window: top left
      {{270, 585}, {540, 1170}, {270, 585}, {540, 0}},           // bottom right corner of the picture
  };
  for (const Case& c : cases) {
    mapping = {c.window, c.screen};
    Feed(MouseMotion(c.at.x, c.at.y));
    Frame();
    EXPECT_NEAR(in.mousePosition().x, c.expected.x, 1e-3f) << "window " << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(in.mousePosition().y, c.expected.y, 1e-3f) << "window " << c.window.x << "x" << c.window.y;
  }
  // A window of no size (minimised) maps without dividing by zero.
  mapping = {{0, 0}, {1080, 2340}};
  // The result fits a divisor of 1 in place of the zero width: 5 * 1080 / 1 = 5400. The flipped y
  // is 0 - 0, which stays 0 at any scale.
  Feed(MouseMotion(5, 0));
  Frame();
  EXPECT_EQ(in.mousePosition(), glm::vec2(5400, 0));
}

// The finger at (0.25, 0.75) lands at x = 0.25 * 1080 = 270 and y = (1 - 0.75) * 2340 = 585. SDL
// can report one contact both as a finger and as a mouse; forwarding both would give two pointers
// for a single tap.
TEST_F(SdlInputTest, FingersAreTouchesOnTheScreenAndSdlsMadeUpPointersAreSkipped) {
  Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  // What SDL makes up from that finger for the mouse is not a second pointer.
  Feed(MouseButton(true, 135, 877, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Feed(MouseMotion(135, 877, SDL_TOUCH_MOUSEID));
  Frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).position, glm::vec2(270, 585));
  EXPECT_FALSE(in.GetMouseButton(0));
  // The position is still the initial one, so the made-up motion was dropped along with the
  // made-up press.
  EXPECT_EQ(in.mousePosition(), glm::vec2(0, 0));

  Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  Frame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(270, 585));

  Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  // The made-up release has to be skipped as well, or the mouse would get a release for a press it
  // never had.
  Feed(MouseButton(false, 270, 585, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(in.touchCount(), 0);

  // Touches SDL makes up from the mouse are skipped the same way: the click is the mouse's.
  Feed(MouseButton(true, 270, 585));
  Feed(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  Frame();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlInputTest, KeysPressAndReleaseAndRepeatsAreNoNewPress) {
  Feed(KeyEvent(true, SDLK_m));
  Frame();
  EXPECT_TRUE(in.GetKeyDown(Key::M));
  Feed(KeyEvent(true, SDLK_m, 1));
  Frame();
  EXPECT_TRUE(in.GetKey(Key::M));
  EXPECT_FALSE(in.GetKeyDown(Key::M));
  Feed(KeyEvent(false, SDLK_m));
  Frame();
  EXPECT_TRUE(in.GetKeyUp(Key::M));
  EXPECT_FALSE(in.GetKey(Key::M));
}

// Once the window is in the background, the real release events may never arrive, so held input
// would stick. Both ways of leaving run through the same steps, and the second pass relies on the
// first having left everything idle.
TEST_F(SdlInputTest, LosingFocusOrGoingToTheBackgroundReleasesEverything) {
  for (const std::uint32_t lost : {std::uint32_t{SDL_WINDOWEVENT}, std::uint32_t{SDL_APP_WILLENTERBACKGROUND}}) {
    Feed(MouseButton(true, 10, 10));
    Feed(KeyEvent(true, SDLK_SPACE));
    Feed(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f));
    Frame();
    ASSERT_TRUE(in.GetMouseButton(0));
    ASSERT_TRUE(in.GetKey(Key::Space));
    ASSERT_EQ(in.touchCount(), 1);

    // Starts as the focus-lost window event. Setting the type leaves it as it is in the first pass
    // and turns it into the app event in the second.
    SDL_Event e = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    e.type = lost;
    Feed(e);
    Frame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_EQ(in.touchCount(), 0);
  }
  // Other window events are no input.
  EXPECT_FALSE(SdlInput::Forward(input, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), mapping));
  // Forward is called directly here because Feed() drops its result, which tells whether the event
  // was used. The empty queue below confirms that nothing was pushed.
  EXPECT_FALSE(SdlInput::Forward(input, WindowEvent(SDL_WINDOWEVENT_RESIZED), mapping));
  EXPECT_EQ(input.pendingEventCount(), 0u);
}

TEST(SdlInputApp, TheBackgroundAndTheForegroundPauseAndResumeTheWorld) {
  SDL_Event background{}, foreground{};
  background.type = SDL_APP_DIDENTERBACKGROUND;
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  const struct {
    const char* label;
    SDL_Event away, back;
  } cases[] = {{"a phone's background", background, foreground},
               {"a minimised window", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)}};
  // Each case gets a fresh world, so a pause left over from the one before cannot make the next
  // one pass.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    eng::World world;
    auto& input = eng::InputSystem::Of(world);
    const SdlInput::Mapping mapping{{540, 1170}, {1080, 2340}};
    EXPECT_TRUE(SdlInput::Forward(input, c.away, mapping));
    world.Step();
    EXPECT_TRUE(world.applicationPaused());
    EXPECT_TRUE(SdlInput::Forward(input, c.back, mapping));
    // The step has to handle queued input even while the world is paused, or the resume could
    // never take effect.
    world.Step();
    EXPECT_FALSE(world.applicationPaused());
  }
  // Losing the focus is no pause.
  eng::World world;
  auto& input = eng::InputSystem::Of(world);
  // Losing the focus releases what is held, but the window may still be visible, so the world
  // keeps running.
  SdlInput::Forward(input, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {{540, 1170}, {1080, 2340}});
  world.Step();
  EXPECT_FALSE(world.applicationPaused());
}

}  // namespace
