/*
 * Turns JSON text or single "path = value" changes into a SceneSettings through one table that
 * pairs each dotted key with a pointer to the member it fills. Parse starts from the defaults,
 * hands the groups MetaSettings knows to it, walks the rest of the document through the table and
 * then checks rules that span several values. Set finds one row of the same table and writes
 * straight into the live object. Both end in Assign, where type, range and text form are checked
 * before the member is written. The table points into one particular settings object, so it is
 * rebuilt for each call and must not outlive that object.
 */
#include "game/scene/SceneSettings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <sstream>
#include <variant>
#include <vector>

namespace game {

namespace {

// What a text setting must look like.
enum class Form { kAnyText, kAdId, kAppKey, kGameId, kSecretKey };

// One row of the settings table. The pointer type held in `target` decides which JSON type the key
// accepts, so changing a member's type in SceneSettings changes what its key accepts too.
struct Field {
  // Not owned: it must point at text that outlives the row, such as a string literal.
  const char* path;
  std::variant<bool*, int*, float*, glm::vec3*, glm::vec4*, std::string*> target;
  // Limits for numbers, and for each component of a vector; a value equal to a limit passes. Bool
  // and text rows ignore them, so the text rows write 0, 0 merely to reach `form`.
  float min = -1e9f;
  float max = 1e9f;
  Form form = Form::kAnyText;
};

bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// An ad network id: a lowercase letter and 13 lowercase hexadecimal digits; an app key: 32 of those digits.
// Empty means not set.
bool HasForm(const std::string& s, Form form) {
  if (s.empty() || form == Form::kAnyText) return true;
  if (form == Form::kGameId) {
    // Twelve characters: three letters, the hyphen at index 3, then eight more.
    if (s.size() != 12 || s[3] != '-') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const bool letter = s[i] >= 'a' && s[i] <= 'z', digit = s[i] >= '0' && s[i] <= '9';
      // Index 3 was checked above and is skipped. A digit is accepted just after the hyphen, so
      // "ab1-" at the start fails at index 2.
      if (i != 3 && !letter && !(i > 3 && digit)) return false;
    }
    return true;
  }
  if (form == Form::kSecretKey) {
    if (s.size() != 40) return false;
    for (char c : s) {
      if (!LowerHex(c)) return false;
    }
    return true;
  }
  // The other forms have returned by now, leaving the ad id (1 letter + 13 digits = 14) and the
  // app key (32).
  const std::size_t length = form == Form::kAdId ? 14 : 32;
  if (s.size() != length) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only the ad id's first character has its own rule, and it may be a letter beyond f; from
    // index 1 on both forms take the same digits.
    const bool ok = (i == 0 && form == Form::kAdId) ? (s[i] >= 'a' && s[i] <= 'z') : LowerHex(s[i]);
    if (!ok) return false;
  }
  return true;
}

// Completes the "expected ..." message after HasForm has refused a text. Free text is never
// refused, so the default case speaks for the app key; a new form needs its own case here as well
// as in HasForm.
const char* FormName(Form form) {
  switch (form) {
    case Form::kAdId: return "a lowercase letter and 13 lowercase hexadecimal digits";
    case Form::kGameId: return "three lowercase letters, a hyphen and eight lowercase letters or digits";
    case Form::kSecretKey: return "40 lowercase hexadecimal digits";
    default: return "32 lowercase hexadecimal digits";
  }
}


// Spelled out as literals because Field keeps only a pointer to its path; a path put together at
// run time would be gone before the row is used. Entry i belongs to columns[i], so "level.column1"
// fills columns[0].
constexpr std::array<const char*, 14> kColumnPaths{
    "level.column1", "level.column2",  "level.column3",  "level.column4",  "level.column5",
    "level.column6", "level.column7",  "level.column8",  "level.column9",  "level.column10",
    "level.column11", "level.column12", "level.column13", "level.column14"};

// Builds the table over `s`, with pointers to its members, so `s` must stay where it is while the
// rows are in use. A member without a row here cannot be set from a file or by Set: its key is
// reported as unknown.
std::vector<Field> FieldsOf(SceneSettings& s) {
  auto& g = s.session;
  auto& l = s.lane;
  auto& c = s.camera;
  auto& k = s.look;
  auto& p = s.physics;
  auto& pr = s.props;
  auto& a = s.ads;
  auto& w = s.water;
  auto& b = s.battle;
  std::vector<Field> fields{
      {"session.admin", &g.admin},
      {"session.sync", &g.sync},
      {"session.waterCamSize", &g.waterCamSize, 1, 200},
      {"session.jumpRate", &g.jumpRate, 0, 100},
      {"session.continuousAdd", &g.continuousAdd, 0, 10000},
      {"session.aIAimTime", &g.aIAimTime, 0, 60},
      {"session.matchTime", &g.matchTime, 1, 3600},
      {"session.sameCamSize", &g.sameCamSize, 1, 200},
      {"session.sameCamyPos", &g.sameCamyPos, -1000, 1000},
      {"session.coldtime", &g.coldtime, 0, 10},
      {"session.sizeRatio", &g.sizeRatio, 0, 1},
      {"session.jinengcoldTime", &g.jinengcoldTime, 0, 60},
      {"session.turnTime", &g.turnTime, 1, 600},
      {"session.toleranceRate", &g.toleranceRate, 0, 100},
      {"session.levelAimBox", &g.levelAimBox, 2, 65536},
      {"lane.halfWidth", &l.halfWidth, 2, 100},
      {"lane.backZ", &l.backZ},
      {"lane.farZ", &l.farZ},
      {"lane.launcherZ", &l.launcherZ},
      {"lane.launcherHeight", &l.launcherHeight, 0, 20},
      {"lane.redLineZ", &l.redLineZ},
      {"lane.redLineDepth", &l.redLineDepth, 0.01f, 10},
      {"lane.redLineHeight", &l.redLineHeight, 0.01f, 50},
      {"lane.wallHeight", &l.wallHeight, 0.5f, 200},
      {"lane.wallThickness", &l.wallThickness, 0.1f, 50},
      {"lane.lidHeight", &l.lidHeight, 1, 500},
      {"lane.nextPosition", &l.nextPosition},
      {"lane.launchPool", &l.launchPool},
      {"camera.height", &c.height, -1000, 1000},
      {"camera.pitch", &c.pitch, 5, 90},
      {"camera.size", &c.size, 1, 200},
      {"camera.nearClip", &c.nearClip, 0.01f, 100},
      {"camera.farClip", &c.farClip, 1, 10000},
      {"camera.pileHeight", &c.pileHeight, 0, 100},
      {"look.sky", &k.sky},
      {"look.skyTop", &k.skyTop},
      {"look.fogStart", &k.fogStart, 0, 10000},
      {"look.fogEnd", &k.fogEnd, 0, 10000},
      {"look.vignette", &k.vignette, 0, 1},
      {"look.ground", &k.ground},
      {"look.lane", &k.lane},
      {"look.rail", &k.rail},
      {"look.railWidth", &k.railWidth, 0, 20},
      {"look.railHeight", &k.railHeight, 0, 20},
      {"look.redLine", &k.redLine},
      {"look.poolLow", &k.poolLow},
      {"look.poolMid", &k.poolMid},
      {"look.poolHigh", &k.poolHigh},
      {"look.padSize", &k.padSize, 0, 50},
      {"look.cubeSpecular", &k.cubeSpecular, 0, 10},
      {"look.cubeShininess", &k.cubeShininess, 1, 1000},
      {"water.nozzleMax", &w.nozzleMax, 0, 80},
      {"water.firePitch", &w.firePitch, -60, 60},
      {"physics.cubeMass", &p.cubeMass, 0.001f, 1e6f},
      {"physics.cubeDrag", &p.cubeDrag, 0, 100},
      {"physics.cubeAngularDrag", &p.cubeAngularDrag, 0, 100},
      {"physics.cubeMaxAngularVelocity", &p.cubeMaxAngularVelocity, 0, 1000},
      {"physics.cubeFriction", &p.cubeFriction, 0, 10},
      {"physics.cubeBounciness", &p.cubeBounciness, 0, 1},
      {"physics.floorFriction", &p.floorFriction, 0, 10},
      {"physics.wallFriction", &p.wallFriction, 0, 10},
      {"physics.wallBounciness", &p.wallBounciness, 0, 1},
      {"physics.triggerMargin", &p.triggerMargin, 0, 1},
      {"physics.continuous", &p.continuous},
      {"physics.solverIterations", &p.solverIterations, 1, 100},
      {"props.adminFirstPresses", &pr.adminFirstPresses, 1, 100},
      {"props.adminSecondPresses", &pr.adminSecondPresses, 1, 100},
      {"props.blastSize", &pr.blastSize, 0.1f, 100},
      {"props.freeGiveCount", &pr.freeGiveCount, 0, 100},
      {"props.fulladTime", &pr.fulladTime, 1, 86400},
      {"props.onlyOneTime", &pr.onlyOneTime},
      {"screenWidth", &s.screenWidth, 1, 100000},
      {"screenHeight", &s.screenHeight, 1, 100000},
      {"battle.address", &b.address},
      {"battle.embeddedServer", &b.embeddedServer},
      {"battle.probeSeconds", &b.probeSeconds, 0.05f, 30},
      {"battle.gameId", &b.gameId, 0, 0, Form::kGameId},
      {"battle.secretKey", &b.secretKey, 0, 0, Form::kSecretKey},
      {"battle.gameCenter", &b.gameCenter},
      {"battle.gameCenterName", &b.gameCenterName},
      {"battle.plateFar", &b.plateFar, 0, 5000},
      {"battle.plateNear", &b.plateNear, 0, 5000},
      {"battle.turnEndSeconds", &b.turnEndSeconds, 1, 600},
      {"ads.appId", &a.appId, 0, 0, Form::kAdId},
      {"ads.appKey", &a.appKey, 0, 0, Form::kAppKey},
      {"ads.rewardedPlacement", &a.rewardedPlacement, 0, 0, Form::kAdId},
      {"ads.interstitialPlacement", &a.interstitialPlacement, 0, 0, Form::kAdId},
      {"ads.customPlacement", &a.customPlacement, 0, 0, Form::kAdId},
      {"ads.rewarded.noAdReady", &a.rewarded.noAdReady},
      {"ads.rewarded.failLoad", &a.rewarded.failLoad},
      {"ads.rewarded.failPlay", &a.rewarded.failPlay},
      {"ads.rewarded.loadSeconds", &a.rewarded.loadSeconds, 0, 600},
      {"ads.rewarded.showSeconds", &a.rewarded.showSeconds, 0.1f, 600},
      {"ads.interstitial.noAdReady", &a.interstitial.noAdReady},
      {"ads.interstitial.failLoad", &a.interstitial.failLoad},
      {"ads.interstitial.failPlay", &a.interstitial.failPlay},
      {"ads.interstitial.loadSeconds", &a.interstitial.loadSeconds, 0, 600},
      {"ads.interstitial.showSeconds", &a.interstitial.showSeconds, 0.1f, 600},
  };

  // The columns give no limits, so each coordinate has the default range of -1e9 to 1e9.
  for (std::size_t i = 0; i < kColumnPaths.size(); ++i) fields.push_back({kColumnPaths[i], &s.level.columns[i]});
  return fields;
}

bool InRange(const Field& f, double v, std::string& error) {
  if (!std::isfinite(v) || v < f.min || v > f.max) {
    std::ostringstream m;
    m << f.path << ": " << v << " is outside " << f.min << " .. " << f.max;
    error = m.str();
    return false;
  }
  return true;
}

// [x, y, z] or, for colours with alpha, [r, g, b, a].
template <class Vec>
bool AssignVector(const Field& f, const nlohmann::json& j, Vec& out, std::string& error) {
  // glm gives the component count at compile time, so one body serves vec3 and vec4, and an array
  // of the wrong length is refused: three numbers do not fit a colour with alpha.
  constexpr int n = Vec::length();
  bool numbers = j.is_array() && j.size() == static_cast<std::size_t>(n);
  for (std::size_t i = 0; numbers && i < j.size(); ++i) numbers = j[i].is_number();
  if (!numbers) {
    error = std::string(f.path) + (n == 3 ? ": expected [x, y, z]" : ": expected [r, g, b, a]");
    return false;
  }
  // Filled apart from `out`, so a bad third component does not leave the first two already
  // written.
  Vec v;
  for (int i = 0; i < n; ++i) {
    const double x = j[static_cast<std::size_t>(i)].get<double>();
    if (!std::isfinite(x)) {
      error = std::string(f.path) + ": not a finite number";
      return false;
    }
    if (!InRange(f, x, error)) return false;
    v[i] = static_cast<float>(x);
  }
  out = v;
  return true;
}

bool Assign(const Field& f, const nlohmann::json& j, std::string& error) {
  // The visitor is compiled once for each pointer type, and `if constexpr` keeps only the branch
  // for that type. In the scalar and text branches the target is written last, so a refused value
  // leaves the old one in place.
  return std::visit(
      [&](auto* target) -> bool {
        using T = std::remove_pointer_t<decltype(target)>;
        if constexpr (std::is_same_v<T, bool>) {
          if (!j.is_boolean()) {
            error = std::string(f.path) + ": expected true or false";
            return false;
          }
          *target = j.get<bool>();
        } else if constexpr (std::is_same_v<T, int>) {
          // A number written with a fraction is refused even when it is whole: 30 fits jumpRate,
          // 30.0 does not.
          if (!j.is_number_integer()) {
            error = std::string(f.path) + ": expected an integer";
            return false;
          }
          // Read wide and checked before it is narrowed. 4294967297 cast to a 32-bit int first
          // would become 1 and pass as a valid count.
          const auto v = j.get<long long>();
          if (!InRange(f, static_cast<double>(v), error)) return false;
          *target = static_cast<int>(v);
        } else if constexpr (std::is_same_v<T, float>) {
          // Whole numbers are welcome here: 90 is as good as 90.0 for matchTime.
          if (!j.is_number()) {
            error = std::string(f.path) + ": expected a number";
            return false;
          }
          const double v = j.get<double>();
          if (!InRange(f, v, error)) return false;
          *target = static_cast<float>(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          // The value is never repeated in the message: one of these is a credential.
          if (!j.is_string()) {
            error = std::string(f.path) + ": expected a text";
            return false;
          }
          const std::string text = j.get<std::string>();
          if (!HasForm(text, f.form)) {
            error = std::string(f.path) + ": expected " + FormName(f.form);
            return false;
          }
          *target = text;
        } else {
          // What remains is vec3 or vec4; the template takes its size from the target.
          return AssignVector(f, j, *target, error);
        }
        return true;
      },
      f.target);
}

// Goes down the document depth first, joining keys with dots until a path equals a row's. Values
// met before a bad key are already written by then, so the caller must drop the settings on false,
// as Parse does.
bool Walk(const nlohmann::json& node, const std::string& prefix, std::vector<Field>& fields, std::string& error) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
    const Field* match = nullptr;
    bool isGroup = false;
    // A path is a group when some row continues it with a dot. The dot matters: "ads.rewarded" is
    // a group because of "ads.rewarded.noAdReady", not because "ads.rewardedPlacement" begins with
    // the same letters.
    for (const Field& f : fields) {
      const std::string_view fp(f.path);
      if (fp == path) match = &f;
      else if (fp.size() > path.size() && fp.substr(0, path.size()) == path && fp[path.size()] == '.') isGroup = true;
    }
    if (match) {
      if (!Assign(*match, it.value(), error)) return false;
    } else if (isGroup && it.value().is_object()) {
      if (!Walk(it.value(), path, fields, error)) return false;
    } else {
      // A group given something other than an object ends here too, so "lane": 3 is reported as an
      // unknown setting.
      error = path + ": unknown setting";
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<SceneSettings> SceneSettings::Parse(std::string_view json, std::string& error, std::string_view source) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& e) {
    error = std::string(source) + ": " + e.what();
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = std::string(source) + ": expected an object at the top";
    return std::nullopt;
  }
  // Holds the defaults, so keys absent from the file keep them.
  SceneSettings s;
  std::vector<Field> fields = FieldsOf(s);
  std::string why;
  // The meta groups are read first because they have no rows in the table, and Walk would refuse
  // them as unknown.
  for (const auto& [key, value] : doc.items()) {
    if (MetaSettings::IsGroup(key) && !s.meta.Read(key, value, why)) {
      error = std::string(source) + ": " + why;
      return std::nullopt;
    }
  }
  // Removes the groups just read. erase returns the following iterator, which is why the loop
  // advances in its body; erasing inside the loop above would invalidate the iterator it stands
  // on.
  for (auto it = doc.begin(); it != doc.end();) it = MetaSettings::IsGroup(it.key()) ? doc.erase(it) : std::next(it);
  // Check runs only once Walk has succeeded, and also when the file has no meta group at all.
  if (!Walk(doc, "", fields, why) || !s.meta.Check(why)) {
    error = std::string(source) + ": " + why;
    return std::nullopt;
  }
  // The row limits see one value at a time, so the order is checked on the merged result. A file
  // that sets only launcherZ to -1 fails against the default backZ of -2, and equal values fail as
  // well.
  if (s.lane.farZ >= s.lane.launcherZ || s.lane.launcherZ >= s.lane.backZ) {
    error = std::string(source) + ": lane needs farZ < launcherZ < backZ";
    return std::nullopt;
  }
  return s;
}

// The path goes to Parse as the source, so its messages begin with the file's name. An empty file
// is an error, since empty text is not JSON; a file with just {} gives the defaults.
std::optional<SceneSettings> SceneSettings::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error, path);
}

std::array<glm::vec3, 14> SceneSettings::Level::DefaultColumns() {
  std::array<glm::vec3, 14> columns{};
  constexpr float kRowZ[3] = {-43.4f, -39.7f, -36.0f};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    columns[i] = {8.5f - static_cast<float>(i) * (17.0f / 13.0f), 2.6f, kRowZ[i % 3]};
  }
  return columns;
}

// Only chooses a path and does not look whether the file exists. With the variable set, a missing
// file there makes the load fail rather than fall back to `dataDir`.
std::string SceneSettings::DefaultFile(const std::string& dataDir) {
  if (const char* dir = std::getenv("CUBESHOT_SOURCE_DIR")) return std::string(dir) + "/data/scene.json";
  return dataDir + "/scene.json";
}

bool SceneSettings::Set(std::string_view path, std::string_view value, std::string& error) {
  // The group is the part before the first dot. Without a dot find gives npos and substr keeps the
  // whole path, as for "screenWidth".
  if (MetaSettings::IsGroup(path.substr(0, path.find('.')))) return meta.Set(path, value, error);
  std::vector<Field> fields = FieldsOf(*this);
  for (const Field& f : fields) {
    if (path != f.path) continue;
    // A text setting takes the text as it stands (and never repeats it: the app key is a credential).
    if (std::holds_alternative<std::string*>(f.target)) return Assign(f, nlohmann::json(std::string(value)), error);
    // Other values are read as JSON, so the text 0.3, true or [0, 1, 0] gets the same type and
    // range checks as in a file.
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(value);
    } catch (const nlohmann::json::parse_error&) {
      // Quoting the value is possible here because text settings, the credentials among them, have
      // already returned above.
      error = std::string(path) + ": \"" + std::string(value) + "\" is not a value";
      return false;
    }
    return Assign(f, j, error);
  }
  error = std::string(path) + ": unknown setting";
  return false;
}

}  // namespace game
