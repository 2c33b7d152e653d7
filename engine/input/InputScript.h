// Scripted input: a timed list of pointer, touch and key events, played into an InputSystem at the frames
// their times come due. Headless runs, bots and tests drive the game with it. A script is built in code:
//
//     eng::InputScript s;
//     s.Press(1.0, {540, 600}).Move(1.1, {700, 600}).Release(1.2, {700, 600});
//     s.Drag(2.0, {540, 600}, {300, 600}, 0.25).KeyTap(3.0, eng::Key::M).Click(4.0, "PauseBtn");
//
// or read from JSON (format in docs/input.md). Times are seconds of the world's real time. Clicks on a UI
// object by name are resolved when they come due, through the UI's object locator, and become a press and
// a release at its screen centre; a name that is not found is logged and skipped.
//
// Besides input, a script carries the app's pause and resume (the app going to the background and back),
// and commands: events whose types the game defines ("place a cube", "set a field"). The engine knows no
// command; the game hands Parse a table of command readers, which check an event's fields so that a bad
// one is reported with its line, and a handler on the input system (SetScriptCommandHandler) runs each
// command when it comes due.
#pragma once

#include "engine/input/Input.h"

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class InputSystem;

struct ScriptEvent {
  enum class Type : std::uint8_t {
    Press, Move, Release,                              // mouse
    TouchBegan, TouchMoved, TouchEnded, TouchCanceled,  // touches
    KeyDown, KeyUp,
    Click,                                             // press and release on a named UI object
    Pause, Resume,                                     // the app goes to the background and back
    Command,                                           // a game-defined event
  };
  double time = 0.0;
  Type type = Type::Press;
  int button = 0;    // mouse button
  int fingerId = 0;  // touches
  glm::vec2 position{0.0f};
  Key key = Key::Unknown;
  std::string object;  // Click: the UI object's name; Command: the command's name
  std::string args;    // Command: the whole event as JSON text, as its reader checked it
};

// Reads the fields of one command event (the whole event object, "t" and "type" included); on a bad field
// returns false with a message naming it (the line and event number are added by the parser).
using CommandReader = std::function<bool(const nlohmann::json& event, std::string& error)>;
using CommandTable = std::map<std::string, CommandReader, std::less<>>;

class InputScript {
 public:
  // Builders; events may be added in any order (they are kept sorted by time, stable for equal times).
  InputScript& Press(double t, glm::vec2 pos, int button = 0);
  InputScript& Move(double t, glm::vec2 pos);
  InputScript& Release(double t, glm::vec2 pos, int button = 0);
  InputScript& TouchBegan(double t, int fingerId, glm::vec2 pos);
  InputScript& TouchMoved(double t, int fingerId, glm::vec2 pos);
  InputScript& TouchEnded(double t, int fingerId, glm::vec2 pos);
  InputScript& TouchCanceled(double t, int fingerId, glm::vec2 pos);
  InputScript& KeyDown(double t, Key key);
  InputScript& KeyUp(double t, Key key);
  // Down at t; up on the next frame.
  InputScript& KeyTap(double t, Key key);
  InputScript& Click(double t, std::string objectName);
  InputScript& Pause(double t);
  InputScript& Resume(double t);
  // A command named `name` with its event as JSON text (see CommandTable).
  InputScript& Command(double t, std::string name, std::string eventJson);
  // Press at `from`, evenly spaced moves, release at `to` after `duration` seconds. steps = number of
  // moves (0: one per 1/64 s frame). With touch, the same as a touch of that finger id.
  InputScript& Drag(double t, glm::vec2 from, glm::vec2 to, double duration, int steps = 0, bool touch = false,
                    int fingerId = 0);

  // Reads a script from JSON text. On bad input returns nothing and puts a message naming the source, the
  // line and the field in `error`. Event types other than the engine's are looked up in `commands`.
  static std::optional<InputScript> Parse(std::string_view json, std::string& error,
                                          std::string_view source = "input script",
                                          const CommandTable* commands = nullptr);
  static std::optional<InputScript> LoadFile(const std::string& path, std::string& error,
                                             const CommandTable* commands = nullptr);

  const std::vector<ScriptEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  // Time of the last event.
  double endTime() const { return events_.empty() ? 0.0 : events_.back().time; }

  // Playback: pushes every event due by `now` into the input system; returns how many it pushed.
  std::size_t Feed(InputSystem& input, double now);
  bool finished() const { return next_ >= events_.size(); }
  void Rewind() { next_ = 0; }
  // Clicks whose object was not found when they came due; commands that came due with no handler.
  int missedClicks() const { return missedClicks_; }
  int missedCommands() const { return missedCommands_; }

 private:
  InputScript& Add(ScriptEvent e);

  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  int missedClicks_ = 0;
  int missedCommands_ = 0;
};

}  // namespace eng
