/*
 * Turns a list of timed input events, built in code or read from JSON, into calls on an
 * InputSystem. Parse checks the document's outer shape and hands each event to ReadEvent, which
 * validates the fields through EventReader and then calls the same building methods that code
 * uses. Those methods all end in Add, which keeps events_ sorted by time. Feed relies on that
 * order: it walks forward from next_ and pushes whatever is due. Reading stops at the first
 * problem and returns a message with its place in the text instead of a partial script.
 */
#include "engine/input/InputScript.h"

#include "engine/input/InputSystem.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

using Json = nlohmann::json;
using Type = ScriptEvent::Type;

constexpr int kMaxDragMoves = 100000;  // a bound on what one drag may expand to
// The step assumed when a drag gives no move count. It is a power of two, so it has no rounding
// error.
constexpr double kFrame = 1.0 / 64.0;

// An explicit step count wins over the duration. Otherwise there is one move per frame step, so
// 0.5 s gives 32, and at least one even for a duration of zero.
int DragMoves(double duration, int steps) {
  if (steps > 0) return std::min(steps, kMaxDragMoves);
  const double n = std::round(duration / kFrame);
  return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMaxDragMoves)));
}

// Byte offsets of the event objects in the text, so that errors can name their line. Events are the
// objects directly inside the top-level array, or inside the array under the top-level key "events".
std::vector<std::size_t> EventOffsets(std::string_view text) {
  // The JSON tree keeps no text positions, so this scans the text a second time. Parse calls it
  // only after the text has parsed, so brackets balance and strings are closed. In
  // {"events":[{"t":0}]} the one event is found at offset 11.
  std::vector<std::size_t> out;
  std::vector<char> stack;
  std::string lastTopKey;
  int eventsDepth = -1;  // stack depth of the events array
  bool inString = false, escape = false;
  std::size_t stringStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // A character after a backslash is skipped, so an escaped quote does not end the string and
      // brackets inside strings are not counted.
      if (escape) escape = false;
      else if (c == '\\') escape = true;
      else if (c == '"') {
        inString = false;
        // Strings directly inside the top-level object are remembered, values as well as keys.
        // When a '[' follows, the last one closed is the key that the array belongs to.
        if (stack.size() == 1 && stack[0] == '{') lastTopKey = std::string(text.substr(stringStart, i - stringStart));
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        stringStart = i + 1;
        break;
      case '[':
        stack.push_back('[');
        if (stack.size() == 1 || (stack.size() == 2 && stack[0] == '{' && lastTopKey == "events")) {
          // Only the first matching array sets the depth: 1 for a bare top-level array, 2 for one
          // under "events".
          if (eventsDepth < 0) eventsDepth = static_cast<int>(stack.size());
        }
        break;
      case '{':
        // The test comes before the push, so it holds for objects directly in the events array and
        // not for objects nested inside an event.
        if (eventsDepth >= 0 && static_cast<int>(stack.size()) == eventsDepth) out.push_back(i);
        stack.push_back('{');
        break;
      case ']':
      case '}':
        if (!stack.empty()) stack.pop_back();
        break;
      default: break;
    }
  }
  return out;
}

// Lines count from 1, and the newlines before the offset are what is counted, so a newline
// character belongs to the line it ends.
int LineOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Reads one event object; every problem becomes one message naming the field.
class EventReader {
 public:
  // Both references are borrowed, so the event and the error string must outlive the reader.
  EventReader(const Json& e, std::string& error) : e_(e), error_(error) {}

  // Keeps the first message and returns false, so that a check can report and leave in one return
  // statement.
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
  }

  bool Number(const char* field, double& out, bool required = true) {
    auto it = e_.find(field);
    // When an optional field is absent, out keeps the value the caller gave it, which serves as
    // the default.
    if (it == e_.end()) return required ? Fail(std::string("field \"") + field + "\" is missing") : true;
    if (!it->is_number()) return Fail(std::string("field \"") + field + "\" must be a number");
    out = it->get<double>();
    if (!std::isfinite(out)) return Fail(std::string("field \"") + field + "\" must be a finite number");
    return true;
  }

  bool Int(const char* field, int& out, int lo, int hi, bool required = true) {
    auto it = e_.find(field);
    if (it == e_.end()) return required ? Fail(std::string("field \"") + field + "\" is missing") : true;
    // A number written as 2.0 is stored as floating point and is refused here, even though its
    // value is whole.
    if (!it->is_number_integer()) return Fail(std::string("field \"") + field + "\" must be a whole number");
    const auto v = it->get<std::int64_t>();
    // The range is compared in 64 bits before narrowing, so a large value cannot wrap into the
    // allowed range.
    if (v < lo || v > hi) {
      return Fail(std::string("field \"") + field + "\" must be from " + std::to_string(lo) + " to " +
                  std::to_string(hi));
    }
    out = static_cast<int>(v);
    return true;
  }

  bool Bool(const char* field, bool& out) {
    auto it = e_.find(field);
    // A missing flag is no error here; the caller's initial value stands.
    if (it == e_.end()) return true;
    if (!it->is_boolean()) return Fail(std::string("field \"") + field + "\" must be true or false");
    out = it->get<bool>();
    return true;
  }

  bool String(const char* field, std::string& out) {
    auto it = e_.find(field);
    if (it == e_.end()) return Fail(std::string("field \"") + field + "\" is missing");
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      return Fail(std::string("field \"") + field + "\" must be a non-empty text");
    }
    out = it->get<std::string>();
    return true;
  }

  bool Point(glm::vec2& out) {
    double x = 0, y = 0;
    if (!Number("x", x) || !Number("y", y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }

  bool PointArray(const char* field, glm::vec2& out) {
    auto it = e_.find(field);
    if (it == e_.end()) return Fail(std::string("field \"") + field + "\" is missing");
    // The order matters: the elements may be indexed only once the value is known to be an array
    // of two.
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
      return Fail(std::string("field \"") + field + "\" must be [x, y]");
    }
    const double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) return Fail(std::string("field \"") + field + "\" must be finite");
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }

  // Fields other than these are typing mistakes worth hearing about.
  bool OnlyFields(std::initializer_list<const char*> allowed) {
    for (auto it = e_.begin(); it != e_.end(); ++it) {
      const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
      if (!known) return Fail("unknown field \"" + it.key() + "\"");
    }
    return true;
  }

 private:
  const Json& e_;
  std::string& error_;
};

// This list only feeds the error message. ReadEvent does its own comparisons, so a new type has to
// be added in both places.
constexpr const char* kTypes =
    "press, move, release, drag, touch_began, touch_moved, touch_ended, touch_cancelled, key_down, key_up, "
    "key_tap, click, pause, resume";

std::string KnownTypes(const CommandTable* commands) {
  std::string out = kTypes;
  if (commands) {
    for (const auto& [name, reader] : *commands) out += ", " + name;
  }
  return out;
}

// Reads "t" and "type" first, then picks the branch for the type. A branch adds to the script only
// after all its fields have passed, so a failing event leaves nothing behind.
bool ReadEvent(const Json& e, InputScript& script, std::string& error, const CommandTable* commands) {
  if (!e.is_object()) {
    error = "an event must be an object";
    return false;
  }
  EventReader r(e, error);
  double t = 0;
  std::string type;
  if (!r.Number("t", t) || !r.String("type", type)) return false;
  if (t < 0) return r.Fail("field \"t\" must not be negative");

  glm::vec2 p{0.0f};
  int button = 0, id = 0;
  if (type == "press" || type == "release") {
    // Unknown fields are checked before the others are read, so a misspelt "x" is reported by the
    // name that was typed and not as a missing field. The other built-in types do the same.
    if (!r.OnlyFields({"t", "type", "x", "y", "button"}) || !r.Point(p) ||
        !r.Int("button", button, 0, Input::kMouseButtons - 1, false)) {
      return false;
    }
    if (type == "press") script.Press(t, p, button); else script.Release(t, p, button);
    return true;
  }
  if (type == "move") {
    if (!r.OnlyFields({"t", "type", "x", "y"}) || !r.Point(p)) return false;
    script.Move(t, p);
    return true;
  }
  if (type == "touch_began" || type == "touch_moved" || type == "touch_ended" || type == "touch_cancelled") {
    // Ids start at 0, which keeps scripted fingers apart from kMouseFingerId, which is -1.
    if (!r.OnlyFields({"t", "type", "x", "y", "id"}) || !r.Point(p) || !r.Int("id", id, 0, 1 << 20)) return false;
    if (type == "touch_began") script.TouchBegan(t, id, p);
    else if (type == "touch_moved") script.TouchMoved(t, id, p);
    else if (type == "touch_ended") script.TouchEnded(t, id, p);
    else script.TouchCanceled(t, id, p);
    return true;
  }
  if (type == "key_down" || type == "key_up" || type == "key_tap") {
    std::string name;
    if (!r.OnlyFields({"t", "type", "key"}) || !r.String("key", name)) return false;
    const auto key = KeyFromName(name);
    // The key name is resolved while reading, so a misspelt key fails the load and not the
    // playback.
    if (!key) return r.Fail("unknown key \"" + name + "\"");
    if (type == "key_down") script.KeyDown(t, *key);
    else if (type == "key_up") script.KeyUp(t, *key);
    else script.KeyTap(t, *key);
    return true;
  }
  if (type == "click") {
    std::string name;
    if (!r.OnlyFields({"t", "type", "object"}) || !r.String("object", name)) return false;
    script.Click(t, std::move(name));
    return true;
  }
  if (type == "drag") {
    glm::vec2 from{0.0f}, to{0.0f};
    double duration = 0;
    int steps = 0;
    bool touch = false;
    if (!r.OnlyFields({"t", "type", "from", "to", "duration", "steps", "touch", "id"}) ||
        !r.PointArray("from", from) || !r.PointArray("to", to) || !r.Number("duration", duration) ||
        !r.Int("steps", steps, 0, kMaxDragMoves, false) || !r.Bool("touch", touch) ||
        !r.Int("id", id, 0, 1 << 20, false)) {
      return false;
    }
    if (duration < 0) return r.Fail("field \"duration\" must not be negative");
    // The limit corresponds to 100000 / 64 = 1562.5 s. Without this check DragMoves would cap the
    // count silently and spread the moves thinner than one per frame.
    if (steps == 0 && duration / kFrame > kMaxDragMoves) {
      return r.Fail("drag is too long for one move per frame; give \"steps\"");
    }
    script.Drag(t, from, to, duration, steps, touch, id);
    return true;
  }
  if (type == "pause" || type == "resume") {
    if (!r.OnlyFields({"t", "type"})) return false;
    if (type == "pause") script.Pause(t); else script.Resume(t);
    return true;
  }
  // The caller's commands are looked up after the built-in types, so a command with a built-in
  // name is not reached.
  if (commands) {
    if (auto it = commands->find(type); it != commands->end()) {
      std::string message;
      // The command's own reader judges the event. If it refuses without giving a reason, a
      // general message is used.
      if (!it->second(e, message)) return r.Fail(message.empty() ? "bad \"" + type + "\" event" : message);
      // The whole event is kept as JSON text, because the parsed document is gone by the time the
      // script plays.
      script.Command(t, type, e.dump());
      return true;
    }
  }
  return r.Fail("unknown event type \"" + type + "\" (expected one of: " + KnownTypes(commands) + ")");
}

}  // namespace

// ---- building ----

InputScript& InputScript::Add(ScriptEvent e) {
  // A NaN time would break the ordering that upper_bound and Feed depend on, so unusable times
  // become 0.
  if (!std::isfinite(e.time) || e.time < 0.0) e.time = 0.0;
  // upper_bound places the event after those with the same time, so events at equal times play in
  // the order they were added. A press and release at one instant depend on this.
  auto pos = std::upper_bound(events_.begin(), events_.end(), e.time,
                              [](double t, const ScriptEvent& x) { return t < x.time; });
  events_.insert(pos, std::move(e));
  return *this;
}

InputScript& InputScript::Press(double t, glm::vec2 pos, int button) {
  return Add({t, Type::Press, button, 0, pos, Key::Unknown, {}});
}
InputScript& InputScript::Move(double t, glm::vec2 pos) { return Add({t, Type::Move, 0, 0, pos, Key::Unknown, {}}); }
InputScript& InputScript::Release(double t, glm::vec2 pos, int button) {
  return Add({t, Type::Release, button, 0, pos, Key::Unknown, {}});
}
InputScript& InputScript::TouchBegan(double t, int id, glm::vec2 pos) {
  return Add({t, Type::TouchBegan, 0, id, pos, Key::Unknown, {}});
}
InputScript& InputScript::TouchMoved(double t, int id, glm::vec2 pos) {
  return Add({t, Type::TouchMoved, 0, id, pos, Key::Unknown, {}});
}
InputScript& InputScript::TouchEnded(double t, int id, glm::vec2 pos) {
  return Add({t, Type::TouchEnded, 0, id, pos, Key::Unknown, {}});
}
InputScript& InputScript::TouchCanceled(double t, int id, glm::vec2 pos) {
  return Add({t, Type::TouchCanceled, 0, id, pos, Key::Unknown, {}});
}
InputScript& InputScript::KeyDown(double t, Key key) { return Add({t, Type::KeyDown, 0, 0, {}, key, {}}); }
InputScript& InputScript::KeyUp(double t, Key key) { return Add({t, Type::KeyUp, 0, 0, {}, key, {}}); }
InputScript& InputScript::KeyTap(double t, Key key) {
  // Pushed together; the input system holds the release back to the next frame.
  KeyDown(t, key);
  return KeyUp(t, key);
}
// Only the name is stored. Feed looks up the position when the click is due, so the object need
// not exist when the script is built.
InputScript& InputScript::Click(double t, std::string objectName) {
  return Add({t, Type::Click, 0, 0, {}, Key::Unknown, std::move(objectName)});
}

InputScript& InputScript::Pause(double t) { return Add({t, Type::Pause, 0, 0, {}, Key::Unknown, {}, {}}); }
InputScript& InputScript::Resume(double t) { return Add({t, Type::Resume, 0, 0, {}, Key::Unknown, {}, {}}); }
InputScript& InputScript::Command(double t, std::string name, std::string eventJson) {
  return Add({t, Type::Command, 0, 0, {}, Key::Unknown, std::move(name), std::move(eventJson)});
}

InputScript& InputScript::Drag(double t, glm::vec2 from, glm::vec2 to, double duration, int steps, bool touch,
                               int fingerId) {
  if (!std::isfinite(duration) || duration < 0.0) duration = 0.0;
  // For 0.5 s from x = 0 to x = 100 without a step count there are 32 moves, 1/64 s and 3.125
  // apart.
  const int moves = DragMoves(duration, steps);
  if (touch) TouchBegan(t, fingerId, from); else Press(t, from);
  // Counting from 1 to moves skips the start, which the press already covers, and makes the last
  // move land on the target before the release. With a duration of zero all these events share one
  // time, and the order of adding keeps them right.
  for (int i = 1; i <= moves; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(moves);
    const glm::vec2 p = from + (to - from) * f;
    const double at = t + duration * static_cast<double>(i) / moves;
    if (touch) TouchMoved(at, fingerId, p); else Move(at, p);
  }
  // Added last, so that it follows the final move when their times are equal.
  return touch ? TouchEnded(t + duration, fingerId, to) : Release(t + duration, to);
}

// ---- reading ----

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error, std::string_view source,
                                              const CommandTable* commands) {
  error.clear();
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The library counts bytes from 1, so one is taken off to get an offset, and the result is
    // held within the text.
    const std::size_t at = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
    const std::size_t lastNewline = text.substr(0, at).rfind('\n');
    // The column counts bytes from 1 after the last newline. With the error at offset 5 and a
    // newline at offset 1, it is 5 - 2 + 1 = 4.
    const std::size_t column = at - (lastNewline == std::string_view::npos ? 0 : lastNewline + 1) + 1;
    std::string what = e.what();
    // Cuts off the library's own prefix, since the line and column are already given in front.
    const auto syntax = what.find("syntax error");
    error = std::string(source) + ": line " + std::to_string(LineOf(text, at)) + ", column " +
            std::to_string(column) + ": " + (syntax != std::string::npos ? what.substr(syntax) : what);
    return std::nullopt;
  } catch (const Json::exception& e) {
    // Not a syntax error but a value the reader cannot hold, such as a number out of range.
    std::string what = e.what();
    const auto bracket = what.find("] ");
    error = std::string(source) + ": " + (bracket != std::string::npos ? what.substr(bracket + 2) : what);
    return std::nullopt;
  }
  const Json* events = nullptr;
  if (doc.is_array()) {
    events = &doc;
  } else if (doc.is_object()) {
    // Unknown keys are looked for before "events" itself, so a misspelt "events" is reported by
    // the name that was typed.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (it.key() != "events") {
        error = std::string(source) + ": unknown top-level field \"" + it.key() + "\" (expected \"events\")";
        return std::nullopt;
      }
    }
    auto it = doc.find("events");
    if (it == doc.end() || !it->is_array()) {
      error = std::string(source) + ": field \"events\" must be an array of events";
      return std::nullopt;
    }
    // Points into doc, which stays alive until the function returns.
    events = &*it;
  } else {
    error = std::string(source) + ": expected an object with \"events\" or an array of events";
    return std::nullopt;
  }

  const std::vector<std::size_t> offsets = EventOffsets(text);
  InputScript script;
  for (std::size_t i = 0; i < events->size(); ++i) {
    std::string message;
    if (!ReadEvent((*events)[i], script, message, commands)) {
      std::ostringstream out;
      out << source;
      // The line is left out if the scan found fewer objects than there are events. The event
      // number in the message counts from 1.
      if (i < offsets.size()) out << ": line " << LineOf(text, offsets[i]);
      out << ": event " << (i + 1) << ": " << message;
      error = out.str();
      return std::nullopt;
    }
  }
  return script;
}

std::optional<InputScript> InputScript::LoadFile(const std::string& path, std::string& error,
                                                 const CommandTable* commands) {
  // Binary mode keeps the bytes as they are in the file, with no translation of line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open input script '" + path + "'";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read input script '" + path + "'";
    return std::nullopt;
  }
  // The path is passed as the source name, so that messages about the content begin with the file.
  return Parse(text.str(), error, path, commands);
}

// ---- playback ----

std::size_t InputScript::Feed(InputSystem& input, double now) {
  // Counts the script events consumed, not the calls made on the input system: a click adds one
  // although it pushes twice, and a missed click or command still counts.
  std::size_t pushed = 0;
  // A hair of slack so that an event at 0.5 s is due in the frame whose clock reads 0.5 s.
  while (next_ < events_.size() && events_[next_].time <= now + 1e-9) {
    // next_ moves on before the event is handled, so each event is tried once and a missed one is
    // not repeated. If the clock jumps, everything up to now is pushed in this one call, in time
    // order.
    const ScriptEvent& e = events_[next_++];
    ++pushed;
    switch (e.type) {
      case Type::Press: input.PushMouseButton(e.button, true, e.position); break;
      case Type::Move: input.PushMouseMove(e.position); break;
      case Type::Release: input.PushMouseButton(e.button, false, e.position); break;
      case Type::TouchBegan: input.PushTouch(e.fingerId, TouchPhase::Began, e.position); break;
      case Type::TouchMoved: input.PushTouch(e.fingerId, TouchPhase::Moved, e.position); break;
      case Type::TouchEnded: input.PushTouch(e.fingerId, TouchPhase::Ended, e.position); break;
      case Type::TouchCanceled: input.PushTouch(e.fingerId, TouchPhase::Canceled, e.position); break;
      case Type::KeyDown: input.PushKey(e.key, true); break;
      case Type::KeyUp: input.PushKey(e.key, false); break;
      case Type::Click: {
        const auto& locate = input.uiObjectLocator();
        // An absent locator and an unknown name both end as an empty position, and both count as a
        // missed click.
        const std::optional<glm::vec2> at = locate ? locate(e.object) : std::nullopt;
        if (!at) {
          ++missedClicks_;
          spdlog::warn("input script: no UI object named '{}' to click at {:.3f} s", e.object, e.time);
          break;
        }
        // Press and release go to the same point within one call, so an object that moves in
        // between frames is still clicked where it was found.
        input.PushMouseButton(0, true, *at);
        input.PushMouseButton(0, false, *at);
        break;
      }
      case Type::Pause: input.PushApplicationPause(true); break;
      case Type::Resume: input.PushApplicationPause(false); break;
      case Type::Command: {
        const auto& handler = input.scriptCommandHandler();
        if (!handler) {
          ++missedCommands_;
          spdlog::warn("input script: nothing runs the \"{}\" event at {:.3f} s", e.object, e.time);
          break;
        }
        // The handler runs right here, between the pushes of earlier and later events. The event
        // is passed by reference into events_, so the script must not grow during the call.
        handler(e);
        break;
      }
    }
  }
  return pushed;
}

}  // namespace eng
