// Input: per-frame down/held/up, touch phases, the UI selection through the hit-test hook, scripted input
// timing and the script reader's error messages.
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using eng::Key;
using eng::TouchPhase;

// Events go in through input and come out through in, the read side of the same world. A pushed
// event waits until world.Step() turns it into that frame's state, so a test pushes, steps, then
// checks. world must stay the first member: both references are bound from it during construction,
// in declaration order.
struct InputTest : ::testing::Test {
  eng::World world;
  eng::InputSystem& input = eng::InputSystem::Of(world);
  const eng::Input& in = eng::Input::Of(world);

  // "held" as D (down this frame), H (held), U (up this frame), or "-".
  std::string Mouse() const {
    // The letters add up, so the frame of a press reads "DH" because a button that went down also
    // counts as held. The frame of a release reads "U" alone, and an idle one "-".
    std::string s;
    if (in.GetMouseButtonDown(0)) s += 'D';
    if (in.GetMouseButton(0)) s += 'H';
    if (in.GetMouseButtonUp(0)) s += 'U';
    return s.empty() ? "-" : s;
  }
  // Builds the same letters as Mouse(), which lets the tests compare a key's history and a
  // button's against the same expected list.
  std::string KeyState(Key k) const {
    std::string s;
    if (in.GetKeyDown(k)) s += 'D';
    if (in.GetKey(k)) s += 'H';
    if (in.GetKeyUp(k)) s += 'U';
    return s.empty() ? "-" : s;
  }
};

// Runs one history through the mouse button and the M key side by side. Each record() is one
// frame, so the seven entries expected at the end are frames 1 to 7 in order.
TEST_F(InputTest, MouseAndKeysAreDownHeldAndUpPerFrame) {
  std::vector<std::string> mouse, key;
  auto record = [&] {
    world.Step();
    mouse.push_back(Mouse());
    key.push_back(KeyState(Key::M));
  };
  input.PushMouseButton(0, true, {10, 20});
  input.PushKey(Key::M, true);
  record();
  EXPECT_EQ(in.mousePosition(), glm::vec2(10, 20));
  // The delta is measured against the previous frame's position: (30, 25) minus (10, 20) gives
  // (20, 5).
  input.PushMouseMove({30, 25});
  input.PushKey(Key::M, true);  // auto-repeat of a held key is no new press
  record();
  EXPECT_EQ(in.mouseDelta(), glm::vec2(20, 5));
  input.PushMouseButton(0, false, {31, 25});
  input.PushKey(Key::M, false);
  record();
  record();
  // Press and release within one frame: nothing is lost, the release shows on the next frame.
  input.PushMouseButton(0, true, {5, 5});
  // Both halves of the click are queued before a single step. The press takes frame 5 ("DH") and
  // the release is held over to frame 6 ("U"); applying both at once would leave a reader polling
  // once per frame with no held state to see.
  input.PushMouseButton(0, false, {5, 5});
  input.PushKey(Key::M, true);
  input.PushKey(Key::M, false);
  record();
  record();
  record();
  EXPECT_EQ(mouse, (std::vector<std::string>{"DH", "H", "U", "-", "DH", "U", "-"}));
  EXPECT_EQ(key, (std::vector<std::string>{"DH", "H", "U", "-", "DH", "U", "-"}));
  // Button 7 and the end marker Key::Count are asked for without any such press, and both queries
  // must answer false instead of failing.
  EXPECT_FALSE(in.GetMouseButtonDown(7));
  EXPECT_FALSE(in.GetKey(Key::Count));
}

// Writes each frame's touches as "finger:phase " in list order, so one string per frame shows
// which fingers are present, in what order and in which phase. A frame without touches gives an
// empty string.
TEST_F(InputTest, TouchPhasesThroughFrames) {
  std::vector<std::string> phases;
  auto record = [&] {
    world.Step();
    std::string s;
    for (const eng::Touch& t : in.touches()) {
      // Indexed by the numeric value of the phase, so the order of these names has to follow the
      // order of the enum.
      static const char* names[] = {"began", "moved", "stationary", "ended", "cancelled"};
      s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + " ";
    }
    phases.push_back(s);
  };
  input.PushTouch(3, TouchPhase::Began, {100, 100});
  record();
  // No event arrives for the finger here, yet it stays in the list and turns from began to
  // stationary.
  record();
  input.PushTouch(3, TouchPhase::Moved, {110, 90});
  // Two moves in one frame merge into one moved touch. Its delta spans the whole frame, from (100,
  // 100) to (120, 95), which is (20, -5), and not just the last hop of (10, 5).
  input.PushTouch(3, TouchPhase::Moved, {120, 95});
  input.PushTouch(8, TouchPhase::Began, {500, 500});
  record();
  EXPECT_EQ(in.FindTouch(3)->deltaPosition, glm::vec2(20, -5));
  // The start position stays where the finger first landed, however far it has moved since.
  EXPECT_EQ(in.GetTouch(0).startPosition, glm::vec2(100, 100));
  input.PushTouch(3, TouchPhase::Ended, {120, 95});
  input.PushTouch(8, TouchPhase::Canceled, {500, 500});
  // A finished touch remains readable for exactly one frame with its final phase. The next
  // record() finds the list empty.
  record();
  record();
  // A tap inside one frame, and a begin for a finger whose end was lost.
  input.PushTouch(1, TouchPhase::Began, {1, 1});
  // As with a click inside one frame, the end waits: the finger reads began first and ended one
  // frame later.
  input.PushTouch(1, TouchPhase::Ended, {1, 1});
  record();
  record();
  input.PushTouch(2, TouchPhase::Began, {2, 2});
  record();
  // Finger 2 is still down when it begins again. The old touch is closed as cancelled in one frame
  // and the new one begins in the next, so a reader never sees a began for a finger it still
  // believes is down.
  input.PushTouch(2, TouchPhase::Began, {9, 9});
  record();
  record();
  EXPECT_EQ(in.GetTouch(0).position, glm::vec2(9, 9));
  EXPECT_EQ(phases, (std::vector<std::string>{
                        "3:began ", "3:stationary ", "3:moved 8:began ", "3:ended 8:cancelled ", "",
                        "1:began ", "1:ended ", "2:began ", "2:cancelled ", "2:began "}));
  EXPECT_EQ(in.GetTouch(5).phase, TouchPhase::Ended);  // out of range reads a default touch
}

TEST_F(InputTest, PressesSetAndClearTheSelectedElement) {
  eng::GameObject& button = world.CreateObject("PauseBtn");
  // A 100 x 100 button at the top left of the screen.
  input.SetUiHitTester([&](glm::vec2 p) -> eng::ObjectRef {
    return (p.x < 100 && p.y > 2240) ? eng::ObjectRef(button) : eng::ObjectRef();
  });
  EXPECT_FALSE(in.selectedElement());
  input.PushMouseButton(0, true, {50, 2300});
  world.Step();
  EXPECT_EQ(in.selectedElement().Get(), &button);
  EXPECT_TRUE(in.IsPointerOverUi());
  input.PushMouseButton(0, false, {50, 2300});
  input.PushMouseMove({540, 1000});
  // The first of the two frames applies the release and the move. The pointer then rests off the
  // button, so the two queries part: hovering follows the pointer, while the selection changes
  // only on a press.
  world.StepFrames(2);
  EXPECT_EQ(in.selectedElement().Get(), &button);  // stays selected after the release
  EXPECT_FALSE(in.IsPointerOverUi());
  input.PushMouseButton(0, true, {540, 1000});  // a press on the play field clears it
  world.Step();
  EXPECT_FALSE(in.selectedElement());
  input.PushMouseButton(0, false, {540, 1000});
  input.PushTouch(0, TouchPhase::Began, {20, 2250});  // touches select too
  world.Step();
  EXPECT_EQ(in.selectedElement().Get(), &button);
  EXPECT_TRUE(in.IsPointerOverUi(0));
  world.Destroy(button);
  EXPECT_FALSE(in.selectedElement());  // a destroyed element reads empty at once
}

// Holds one input of each kind, since ReleaseAll has to cover buttons, keys and touches alike. The
// letting go is visible for one frame as up or cancelled, and the frame after that is idle.
TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
  input.PushMouseButton(1, true, {3, 4});
  input.PushKey(Key::LeftShift, true);
  input.PushTouch(4, TouchPhase::Began, {9, 9});
  world.Step();
  input.ReleaseAll();  // focus lost
  world.Step();
  EXPECT_TRUE(in.GetMouseButtonUp(1));
  EXPECT_TRUE(in.GetKeyUp(Key::LeftShift));
  // The touch ends as cancelled and not as ended, so code that acts on a completed tap can tell
  // the difference.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  world.Step();
  EXPECT_FALSE(in.GetMouseButton(1));
  EXPECT_FALSE(in.GetKey(Key::LeftShift));
  EXPECT_EQ(in.touchCount(), 0);
}

// With mirroring on, the left button drives a touch with the reserved id kMouseFingerId through
// began, moved and ended. The mouse state is kept as well: the last frame shows both the ended
// touch and the button's up.
TEST_F(InputTest, MouseMirroredAsTouch) {
  input.SetMirrorMouseAsTouch(true);
  input.PushMouseButton(0, true, {10, 10});
  world.Step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, eng::Input::kMouseFingerId);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  input.PushMouseMove({40, 10});
  world.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  input.PushMouseButton(0, false, {40, 10});
  world.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
}

// The finger that went down while no other was down owns the mouse until it lifts; its touches
// become button 0 and the pointer position. Each log entry joins the button letters with the
// pointer's x, so a second finger that leaked in would show as 900.
TEST_F(InputTest, FirstTouchMirroredAsMouseLikeAPhone) {
  input.SetMirrorTouchAsMouse(true);
  std::vector<std::string> mouse;
  auto record = [&] {
    world.Step();
    mouse.push_back(Mouse() + " " + std::to_string(int(in.mousePosition().x)));
  };
  input.PushTouch(0, TouchPhase::Began, {100, 50});
  record();
  input.PushTouch(1, TouchPhase::Began, {900, 50});  // a second finger does not drive the mouse
  input.PushTouch(0, TouchPhase::Moved, {160, 50});
  record();
  input.PushTouch(1, TouchPhase::Ended, {900, 50});
  record();
  // A cancelled touch must release the button just as an ended one does, or it would stay held for
  // good. The pointer still takes the last position, 170.
  input.PushTouch(0, TouchPhase::Canceled, {170, 50});
  record();
  input.PushTouch(1, TouchPhase::Began, {300, 50});  // now the first finger down: a tap in one frame
  input.PushTouch(1, TouchPhase::Ended, {300, 50});
  record();
  record();
  EXPECT_EQ(mouse, (std::vector<std::string>{"DH 100", "H 160", "H 160", "U 170", "DH 300", "U 300"}));
}

// A world step is 1/64 s, and an event runs in the first frame whose time has reached its own. A
// click by object name takes two hooks: the locator turns the name into a point, then the press at
// that point goes through the hit tester.
TEST_F(InputTest, ScriptEventsLandInTheFramesTheirTimesComeDue) {
  eng::GameObject& button = world.CreateObject("ShopBtn");
  input.SetUiHitTester([&](glm::vec2 p) { return p == glm::vec2(900, 2000) ? eng::ObjectRef(button) : eng::ObjectRef(); });
  // An empty answer means that the object cannot be found. The script then sends no press for that
  // click and counts it as missed.
  input.SetUiObjectLocator([&](std::string_view name) -> std::optional<glm::vec2> {
    if (name == "ShopBtn") return glm::vec2(900, 2000);
    return std::nullopt;
  });
  eng::InputScript s;
  // Added out of order on purpose: the script keeps them sorted.
  s.Click(1.0, "ShopBtn").Click(1.5, "NoSuchBtn");
  // Four moves split the 240 units into steps of 60, giving x = 480, 420, 360 and 300. The last
  // move and the release both fall in frame 20, so 300 is never logged as held.
  s.Drag(0.25, {540, 600}, {300, 600}, 4.0 / 64.0);  // press at frame 16, a move per frame, release
  s.Press(0.5, {1, 1}).Release(0.51, {1, 1}).KeyTap(0.75, Key::Escape);
  input.SetScript(s);

  std::vector<std::string> log;
  for (int frame = 1; frame <= 100; ++frame) {
    world.Step();
    const std::string f = std::to_string(frame);
    if (in.GetMouseButtonDown(0)) log.push_back("down " + f + " " + std::to_string(int(in.mousePosition().x)));
    // The frame of the press also counts as held, so it is left out here to keep it from being
    // logged twice.
    if (in.GetMouseButton(0) && !in.GetMouseButtonDown(0)) log.push_back("held " + f + " " + std::to_string(int(in.mousePosition().x)));
    if (in.GetMouseButtonUp(0)) log.push_back("up " + f);
    if (in.GetKeyDown(Key::Escape)) log.push_back("esc down " + f);
    if (in.GetKeyUp(Key::Escape)) log.push_back("esc up " + f);
    // The selection is already set in the frame of the press, because the hit test runs as the
    // press is applied. The presses of the drag and at (1, 1) hit nothing and log no selection.
    if (in.GetMouseButtonDown(0) && in.selectedElement()) log.push_back("selected " + f);
  }
  // 0.25 s is frame 16; 0.5 s frame 32; 0.51 s frame 33 (0.5156 s); 0.75 s frame 48; 1 s frame 64.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "down 16 540", "held 17 480", "held 18 420", "held 19 360", "up 20",
                     "down 32 1", "up 33", "esc down 48", "esc up 49", "down 64 900", "selected 64", "up 65"}));
  // The click on the unknown object came due at frame 96, within the 100 frames played. It is used
  // up like the others, so a miss does not keep the script from finishing.
  EXPECT_TRUE(input.script()->finished());
  EXPECT_EQ(input.script()->missedClicks(), 1);
}

// Checks that each event type of the JSON form is accepted and how many events it becomes. The
// indexes used below depend on that expansion, so adding or moving an entry in the text shifts
// them.
TEST(InputScriptJson, ReadsEveryEventType) {
  const char* text = R"({"events": [
    {"t": 0.5, "type": "press", "x": 540, "y": 600},
    {"t": 0.6, "type": "move", "x": 560, "y": 600},
    {"t": 0.7, "type": "release", "x": 560, "y": 600, "button": 0},
    {"t": 1.0, "type": "drag", "from": [540, 600], "to": [300, 600], "duration": 0.5, "steps": 4},
    {"t": 2.0, "type": "touch_began", "id": 1, "x": 10, "y": 20},
    {"t": 2.1, "type": "touch_moved", "id": 1, "x": 15, "y": 20},
    {"t": 2.2, "type": "touch_ended", "id": 1, "x": 15, "y": 20},
    {"t": 2.3, "type": "touch_cancelled", "id": 2, "x": 15, "y": 20},
    {"t": 3.0, "type": "key_down", "key": "m"},
    {"t": 3.1, "type": "key_up", "key": "M"},
    {"t": 3.2, "type": "key_tap", "key": "Back"},
    {"t": 4.0, "type": "click", "object": "PauseBtn"}
  ]})";
  std::string error;
  auto s = eng::InputScript::Parse(text, error);
  ASSERT_TRUE(s) << error;
  // In order: press, move and release; the drag as a press, four moves and a release; four
  // touches; key down, key up and the tap as a down and an up; and the click. A click stays one
  // event because its object is looked up only when it is played.
  EXPECT_EQ(s->events().size(), 3u + 6u + 4u + 4u + 1u);
  EXPECT_EQ(s->events().back().object, "PauseBtn");
  EXPECT_EQ(s->endTime(), 4.0);
  const auto& drag = s->events()[3];
  EXPECT_EQ(drag.type, eng::ScriptEvent::Type::Press);
  // The moves share the duration evenly: 1.0 + 0.5 * k / 4 gives 1.125, 1.25, 1.375 and 1.5. The
  // drag's press is event 3, so the fourth move is event 7.
  EXPECT_EQ(s->events()[7].time, 1.5);  // last of the drag's four moves
  EXPECT_EQ(s->events()[15].key, Key::Escape);  // the back key
  // The bare array form.
  ASSERT_TRUE(eng::InputScript::Parse(R"([{"t": 0, "type": "key_tap", "key": "C"}])", error)) << error;
}

TEST(InputScriptJson, BadInputGetsAClearMessage) {
  // The expected text is only a part of the message, so a case can leave out the file name or the
  // position where that is not its point.
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"events\": [\n  {\"t\": 1, \"type\": \"press\", \"x\": 1, \"y\": 2},\n  {\"t\": 2, \"type\": \"press\" \"x\": 1}\n]}",
       "demo.json: line 3, column 30: syntax error"},
      {"{\"events\": [\n {\"t\": 1, \"type\": \"press\", \"x\": 1, \"y\": 2},\n\n {\"t\": 2, \"type\": \"prss\"}]}",
       "demo.json: line 4: event 2: unknown event type \"prss\""},
      {"[\n{\"t\": 1, \"type\": \"press\", \"x\": 1}]", "demo.json: line 2: event 1: field \"y\" is missing"},
      {"[{\"t\": \"soon\", \"type\": \"move\", \"x\": 1, \"y\": 1}]", "event 1: field \"t\" must be a number"},
      {"[{\"t\": -1, \"type\": \"move\", \"x\": 1, \"y\": 1}]", "field \"t\" must not be negative"},
      {"[{\"t\": 1, \"type\": \"key_down\", \"key\": \"Hyper\"}]", "unknown key \"Hyper\""},
      {"[{\"t\": 1, \"type\": \"press\", \"x\": 1, \"y\": 1, \"buton\": 1}]", "unknown field \"buton\""},
      {"[{\"t\": 1, \"type\": \"press\", \"x\": 1, \"y\": 1, \"button\": 5}]", "field \"button\" must be from 0 to 2"},
      {"[{\"t\": 1, \"type\": \"touch_began\", \"id\": 1.5, \"x\": 1, \"y\": 1}]", "field \"id\" must be a whole number"},
      {"[{\"t\": 1, \"type\": \"drag\", \"from\": [1], \"to\": [2, 2], \"duration\": 1}]", "field \"from\" must be [x, y]"},
      {"[{\"t\": 1, \"type\": \"drag\", \"from\": [1, 1], \"to\": [2, 2], \"duration\": 1e9}]", "give \"steps\""},
      {"[{\"t\": 1, \"type\": \"click\", \"object\": \"\"}]", "field \"object\" must be a non-empty text"},
      {"[17]", "event 1: an event must be an object"},
      {"{\"event\": []}", "unknown top-level field \"event\""},
      {"\"hello\"", "expected an object with \"events\""},
      {"", "line 1, column 1: syntax error"},
      {"[{\"t\": 1e400, \"type\": \"move\", \"x\": 1, \"y\": 1}]", "demo.json: number overflow parsing '1e400'"},
      {"[{\"t\": 1, \"type\": \"touch_began\", \"id\": -5, \"x\": 1, \"y\": 1}]", "field \"id\" must be from 0"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The third argument is the name that prefixes the message. It is passed in because the parser
    // sees only text and does not know where it came from.
    EXPECT_FALSE(eng::InputScript::Parse(c.text, error, "demo.json")) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
  }
  std::string error;
  EXPECT_FALSE(eng::InputScript::LoadFile("/nonexistent/script.json", error));
  EXPECT_EQ(error, "cannot open input script '/nonexistent/script.json'");
}

// The script's own time has to run on while the game's clock stands still; otherwise the resume at
// 1.0 s would never come due and the world would stay paused.
TEST_F(InputTest, ScriptedPauseSendsTheAppToTheBackgroundAndBack) {
  eng::InputScript s;
  s.Press(0.1, {5, 5}).Pause(0.5).Resume(1.0);
  input.SetScript(s);
  world.StepSeconds(0.25f);
  EXPECT_TRUE(in.GetMouseButton(0));
  world.StepSeconds(0.3f);  // the pause came at 0.5 s
  EXPECT_TRUE(world.applicationPaused());
  const double gameTime = world.clock().time;
  world.StepSeconds(0.3f);
  EXPECT_EQ(world.clock().time, gameTime) << "no game time passes in the background";
  // The steps add up to about 1.35 s of script time by here, past the resume at 1.0 s.
  world.StepSeconds(0.5f);
  EXPECT_FALSE(world.applicationPaused());
  world.Step();
  EXPECT_FALSE(in.GetMouseButton(0)) << "going to the background let go of the press";
  EXPECT_GT(world.clock().time, gameTime);
}

// A command table extends the script format with the game's own event types. Each entry pairs a
// type name with a reader that checks the event's JSON, and returns false with a message to reject
// it. Accepted commands are stored as plain events and handed to the handler during play.
TEST(InputScriptJson, CommandsAreCheckedByTheGamesReadersAndRunWhenDue) {
  const eng::CommandTable commands{{"spawn", [](const nlohmann::json& e, std::string& error) {
                                      // contains() has to come first: on a const JSON object,
                                      // operator[] with a missing key is undefined behaviour.
                                      if (e.contains("n") && e["n"].is_number_integer()) return true;
                                      error = "field \"n\" must be a whole number";
                                      return false;
                                    }}};
  std::string error;
  auto s = eng::InputScript::Parse(R"([{"t": 0.5, "type": "spawn", "n": 3}, {"t": 0.6, "type": "pause"},
                                       {"t": 0.7, "type": "resume"}])",
                                   error, "cmd.json", &commands);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->events().size(), 3u);
  EXPECT_EQ(s->events()[0].type, eng::ScriptEvent::Type::Command);
  EXPECT_EQ(s->events()[0].object, "spawn");
  // The event keeps its fields as JSON text in args and the command's name in object, so a handler
  // parses args to get the values back.
  EXPECT_EQ(nlohmann::json::parse(s->events()[0].args)["n"], 3);
  EXPECT_EQ(s->events()[1].type, eng::ScriptEvent::Type::Pause);

  // A bad command is reported by its reader, with the line; a command unknown to the table as a type.
  EXPECT_FALSE(eng::InputScript::Parse("[\n{\"t\": 1, \"type\": \"spawn\", \"n\": \"x\"}]", error, "cmd.json", &commands));
  EXPECT_EQ(error, "cmd.json: line 2: event 1: field \"n\" must be a whole number");
  // The same event without a table is refused, which shows that "spawn" is known only through the
  // table passed to this call.
  EXPECT_FALSE(eng::InputScript::Parse(R"([{"t": 1, "type": "spawn", "n": 1}])", error, "cmd.json"));
  EXPECT_NE(error.find("unknown event type \"spawn\""), std::string::npos) << error;
  EXPECT_FALSE(eng::InputScript::Parse(R"([{"t": 1, "type": "spwan"}])", error, "cmd.json", &commands));
  // The message lists the accepted types, with the table's commands after the built-in ones.
  EXPECT_NE(error.find("click, pause, resume, spawn)"), std::string::npos) << error;

  // Played: the handler runs each command in the frame it comes due; without one it is counted as missed.
  eng::World world;
  auto& input = eng::InputSystem::Of(world);
  std::vector<std::pair<std::int64_t, std::string>> ran;
  input.SetScriptCommandHandler([&](const eng::ScriptEvent& e) { ran.emplace_back(world.clock().frameCount, e.object); });
  input.SetScript(*s);
  // 64 frames are one second, enough for all three events. Only the spawn at 0.5 s reaches the
  // handler, in frame 32; pause and resume are carried out by the input system itself.
  world.StepFrames(64);
  EXPECT_EQ(ran, (std::vector<std::pair<std::int64_t, std::string>>{{32, "spawn"}}));
  eng::World bare;
  eng::InputSystem::Of(bare).SetScript(*s);
  bare.StepFrames(64);
  // The count is 1 and not 3, because pause and resume need no handler and are not missed without
  // one.
  EXPECT_EQ(eng::InputSystem::Of(bare).script()->missedCommands(), 1);
}

TEST(Keys, NamesAndSdlCodes) {
  // Goes from key to name and back for each value from 1 up to Count. Two keys that shared a name
  // would fail here, since a name can lead back to only one of them.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const auto key = static_cast<Key>(k);
    EXPECT_EQ(eng::KeyFromName(eng::KeyName(key)), key);
  }
  EXPECT_EQ(eng::KeyFromSdl('m'), Key::M);
  EXPECT_EQ(eng::KeyFromSdl('7'), Key::Alpha7);
  // Printable keys have their character as SDL keycode, and 27 is the escape character. The
  // phone's back key below has a code of its own but lands on the same Key, so code that handles
  // Escape handles both.
  EXPECT_EQ(eng::KeyFromSdl(27), Key::Escape);
  EXPECT_EQ(eng::KeyFromSdl(0x4000010E), Key::Escape);  // SDLK_AC_BACK, the phone's back key
  EXPECT_EQ(eng::KeyFromSdl(0x12345), Key::Unknown);
}

}  // namespace
