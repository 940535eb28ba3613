#include "content/gameplay/level_file.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/gameplay/route_geometry.hpp"
#include "content/gameplay/town_grid.hpp"

namespace fareway {

namespace {

using Json = nlohmann::json;
namespace rules = level_rules;

std::string number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string point(const fw::Vec2& p) {
  std::ostringstream s;
  s << '[' << p.x << ", " << p.y << ']';
  return s.str();
}

// Reports against one file; every message starts "FILE: ENTRY: ".
class Checker {
 public:
  explicit Checker(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& entry, const std::string& what) const {
    throw LevelFileError(file_ + ": " + (entry.empty() ? "" : entry + ": ") + what);
  }

  const Json& member(const Json& object, const std::string& entry, const char* key) const {
    auto it = object.find(key);
    if (it == object.end()) fail(entry, std::string("the entry \"") + key + "\" is missing");
    return *it;
  }

  void onlyKeys(const Json& object, const std::string& entry, std::initializer_list<const char*> keys) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
        std::string known;
        for (const char* k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
        fail(entry, "unknown entry \"" + it.key() + "\" (expected " + known + ")");
      }
    }
  }

  float numberOf(const Json& v, const std::string& entry) const {
    if (!v.is_number()) fail(entry, "must be a number, not " + std::string(v.type_name()));
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail(entry, "must be a finite number");
    return static_cast<float>(d);
  }

  int integerOf(const Json& v, const std::string& entry) const {
    if (!v.is_number_integer()) fail(entry, "must be a whole number, not " + std::string(v.type_name()));
    return v.get<int>();
  }

  std::string textOf(const Json& v, const std::string& entry) const {
    if (!v.is_string()) fail(entry, "must be a text in quotes, not " + std::string(v.type_name()));
    std::string s = v.get<std::string>();
    if (s.empty()) fail(entry, "must not be empty");
    return s;
  }

  const Json& arrayOf(const Json& v, const std::string& entry) const {
    if (!v.is_array()) fail(entry, "must be a list in [ ], not " + std::string(v.type_name()));
    return v;
  }

  std::vector<fw::Vec2> pointsOf(const Json& v, const std::string& entry) const {
    std::vector<fw::Vec2> out;
    for (std::size_t i = 0; i < arrayOf(v, entry).size(); ++i) {
      const std::string at = entry + "[" + std::to_string(i) + "]";
      const Json& p = v[i];
      if (!p.is_array() || p.size() != 2) fail(at, "a point is written [x, z] in metres");
      out.emplace_back(numberOf(p[0], at + "[0]"), numberOf(p[1], at + "[1]"));
    }
    return out;
  }

  std::vector<float> distancesOf(const Json& object, const std::string& entry, const char* key) const {
    std::vector<float> out;
    auto it = object.find(key);
    if (it == object.end()) return out;
    const std::string at = entry + "." + key;
    for (std::size_t i = 0; i < arrayOf(*it, at).size(); ++i) {
      out.push_back(numberOf((*it)[i], at + "[" + std::to_string(i) + "]"));
    }
    return out;
  }

 private:
  std::string file_;
};

// A leg drives along streets, turns only at crossings and never turns back.
void checkLeg(const Checker& c, const std::vector<fw::Vec2>& leg, const std::string& entry) {
  if (leg.size() < 2) c.fail(entry, "a route needs at least two points");
  for (std::size_t i = 0; i < leg.size(); ++i) {
    const std::string at = entry + "[" + std::to_string(i) + "]";
    if (!town::onStreet(leg[i])) {
      c.fail(at, point(leg[i]) + " is not on a street (streets run every " + number(town::kSpacing) +
                     " m from -" + number(town::kGridHalf) + " to " + number(town::kGridHalf) + ")");
    }
    if (i == 0) continue;
    const fw::Vec2 a = leg[i - 1];
    const fw::Vec2 b = leg[i];
    if (glm::distance(a, b) < 1.0f) c.fail(at, "repeats the point before it");
    const bool alongX = std::fabs(a.y - b.y) <= town::kTolerance && town::onGridLine(a.y);
    const bool alongZ = std::fabs(a.x - b.x) <= town::kTolerance && town::onGridLine(a.x);
    if (!alongX && !alongZ) c.fail(at, "the way from " + point(a) + " to " + point(b) + " does not follow one street");
    if (i >= 2) {
      const fw::Vec2 d0 = glm::normalize(a - leg[i - 2]);
      const fw::Vec2 d1 = glm::normalize(b - a);
      if (glm::dot(d0, d1) < -0.5f) c.fail(at, "the route turns back on itself at " + point(a));
      if (glm::dot(d0, d1) < 0.5f && !town::isIntersection(a)) {
        c.fail(entry + "[" + std::to_string(i - 1) + "]", point(a) + " is a turn away from a crossing");
      }
    }
  }
}

float firstStraight(const std::vector<fw::Vec2>& leg) {
  const auto corners = route::cornerDistances(leg);
  return corners.empty() ? route::length(leg) : corners.front();
}

float lastStraight(const std::vector<fw::Vec2>& leg) {
  const auto corners = route::cornerDistances(leg);
  return corners.empty() ? route::length(leg) : route::length(leg) - corners.back();
}

// Metres from s (along the whole route) to the nearest corner or end of the leg it lies on.
float clearanceOnRoute(const LevelLayout& level, float s) {
  const float first = route::length(level.toPickup);
  return s <= first ? route::clearance(level.toPickup, s) : route::clearance(level.toDrop, s - first);
}

void checkDistances(const Checker& c, const LevelLayout& level, const std::vector<float>& at, const std::string& entry,
                    float total) {
  const float pickup = route::length(level.toPickup);
  for (std::size_t i = 0; i < at.size(); ++i) {
    const std::string e = entry + "[" + std::to_string(i) + "]";
    if (at[i] <= 0.0f || at[i] >= total) {
      c.fail(e, number(at[i]) + " m is not on the route (0 to " + number(total) + " m)");
    }
    const float toStop = std::min(std::fabs(at[i] - pickup), std::fabs(at[i] - total));
    if (toStop < rules::kStopKeepOut || at[i] < rules::kStopKeepOut) {
      c.fail(e, number(at[i]) + " m lies within " + number(rules::kStopKeepOut) + " m of the start or a stop");
    }
  }
}

LevelLayout readLevel(const Checker& c, const Json& v, const std::string& entry, int mode, int expected) {
  if (!v.is_object()) c.fail(entry, "a level is written as { }");
  c.onlyKeys(v, entry,
             {"level", "pickupName", "dropName", "toPickup", "toDrop", "cruiseKmh", "hearts", "checkpoints",
              "hurdles", "rain", "snow", "traffic"});
  LevelLayout level;
  level.mode = mode;
  level.number = c.integerOf(c.member(v, entry, "level"), entry + ".level");
  if (level.number != expected) {
    c.fail(entry + ".level", "is " + std::to_string(level.number) + ", expected " + std::to_string(expected) +
                                 " (levels are listed in order from 1)");
  }
  level.pickupName = c.textOf(c.member(v, entry, "pickupName"), entry + ".pickupName");
  level.dropName = c.textOf(c.member(v, entry, "dropName"), entry + ".dropName");
  level.toPickup = c.pointsOf(c.member(v, entry, "toPickup"), entry + ".toPickup");
  level.toDrop = c.pointsOf(c.member(v, entry, "toDrop"), entry + ".toDrop");
  checkLeg(c, level.toPickup, entry + ".toPickup");
  checkLeg(c, level.toDrop, entry + ".toDrop");
  if (glm::distance(level.toPickup.back(), level.toDrop.front()) > town::kTolerance) {
    c.fail(entry + ".toDrop[0]", "must be the pick-up stop " + point(level.toPickup.back()));
  }
  const fw::Vec2 inLast = glm::normalize(level.toPickup.back() - level.toPickup[level.toPickup.size() - 2]);
  const fw::Vec2 outFirst = glm::normalize(level.toDrop[1] - level.toDrop[0]);
  if (glm::dot(inLast, outFirst) < 0.99f) {
    c.fail(entry + ".toDrop[1]", "the bus leaves the pick-up stop straight ahead, along the street it came in on");
  }
  if (firstStraight(level.toPickup) < rules::kStartRun) {
    c.fail(entry + ".toPickup", "needs " + number(rules::kStartRun) + " m of straight street after the start");
  }
  if (lastStraight(level.toPickup) < rules::kStopRunIn) {
    c.fail(entry + ".toPickup", "needs " + number(rules::kStopRunIn) + " m of straight street before the pick-up stop");
  }
  if (firstStraight(level.toDrop) < rules::kStopRunOut) {
    c.fail(entry + ".toDrop", "needs " + number(rules::kStopRunOut) + " m of straight street after the pick-up stop");
  }
  if (lastStraight(level.toDrop) < rules::kStopRunIn) {
    c.fail(entry + ".toDrop", "needs " + number(rules::kStopRunIn) + " m of straight street before the drop stop");
  }
  const float total = route::length(level.toPickup) + route::length(level.toDrop);
  if (total < rules::kMinRoute || total > rules::kMaxRoute) {
    c.fail(entry, "the route is " + number(total) + " m long; a level drives " + number(rules::kMinRoute) + " to " +
                      number(rules::kMaxRoute) + " m");
  }

  if (auto it = v.find("cruiseKmh"); it != v.end()) {
    level.cruiseKmh = c.numberOf(*it, entry + ".cruiseKmh");
    if (level.cruiseKmh < rules::kMinCruise || level.cruiseKmh > rules::kMaxCruise) {
      c.fail(entry + ".cruiseKmh", "must lie from " + number(rules::kMinCruise) + " to " + number(rules::kMaxCruise));
    }
  }
  level.hearts = c.distancesOf(v, entry, "hearts");
  level.checkpoints = c.distancesOf(v, entry, "checkpoints");
  level.hurdles = c.distancesOf(v, entry, "hurdles");
  level.rainZones = c.distancesOf(v, entry, "rain");
  level.snowZones = c.distancesOf(v, entry, "snow");
  checkDistances(c, level, level.hearts, entry + ".hearts", total);
  checkDistances(c, level, level.checkpoints, entry + ".checkpoints", total);
  checkDistances(c, level, level.hurdles, entry + ".hurdles", total);
  checkDistances(c, level, level.rainZones, entry + ".rain", total);
  checkDistances(c, level, level.snowZones, entry + ".snow", total);

  std::vector<float> sorted = level.hurdles;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < level.hurdles.size(); ++i) {
    const std::string e = entry + ".hurdles[" + std::to_string(i) + "]";
    const float s = level.hurdles[i];
    const float pickup = route::length(level.toPickup);
    const auto& leg = s <= pickup ? level.toPickup : level.toDrop;
    const float u = s <= pickup ? s : s - pickup;
    float before = u;
    float after = route::length(leg) - u;
    for (float corner : route::cornerDistances(leg)) {
      if (corner <= u) before = std::min(before, u - corner);
      if (corner >= u) after = std::min(after, corner - u);
    }
    if (before < rules::kHurdleBefore || after < rules::kHurdleAfter) {
      c.fail(e, "a hurdle needs " + number(rules::kHurdleBefore) + " m of straight street before it and " +
                    number(rules::kHurdleAfter) + " m after it, to drive round it");
    }
  }
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i] - sorted[i - 1] < rules::kHurdleGap) {
      c.fail(entry + ".hurdles", "hurdles at " + number(sorted[i - 1]) + " and " + number(sorted[i]) +
                                     " m are closer than " + number(rules::kHurdleGap) + " m");
    }
  }

  if (auto it = v.find("traffic"); it != v.end()) {
    for (std::size_t i = 0; i < c.arrayOf(*it, entry + ".traffic").size(); ++i) {
      const std::string e = entry + ".traffic[" + std::to_string(i) + "]";
      const Json& t = (*it)[i];
      if (!t.is_object()) c.fail(e, "a parked car is written {\"at\": METRES, \"side\": \"right\" or \"left\"}");
      c.onlyKeys(t, e, {"at", "side"});
      TrafficSpot spot;
      spot.at = c.numberOf(c.member(t, e, "at"), e + ".at");
      const std::string side = c.textOf(c.member(t, e, "side"), e + ".side");
      if (side != "right" && side != "left") c.fail(e + ".side", "is \"" + side + "\", expected \"right\" or \"left\"");
      spot.busSide = side == "right";
      checkDistances(c, level, {spot.at}, e + ".at", total);
      if (clearanceOnRoute(level, spot.at) < rules::kTrafficClearance) {
        c.fail(e + ".at", number(spot.at) + " m is within " + number(rules::kTrafficClearance) + " m of a corner");
      }
      for (float h : level.hurdles) {
        if (std::fabs(h - spot.at) < rules::kTrafficToHurdle) {
          c.fail(e + ".at", "a parked car " + number(std::fabs(h - spot.at)) + " m from the hurdle at " + number(h) +
                                " m blocks the way round it");
        }
      }
      level.traffic.push_back(spot);
    }
  }
  return level;
}

Json parseJson(std::string_view text, const std::string& fileName) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // Turn the byte offset into a line and column.
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    throw LevelFileError(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
  }
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LevelFileError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

LevelSet parseLevelFile(std::string_view text, const std::string& fileName, int mode) {
  const Json root = parseJson(text, fileName);
  const Checker c(fileName);
  if (!root.is_object()) c.fail("", "the file must hold one object { \"mode\": ..., \"levels\": [...] }");
  c.onlyKeys(root, "", {"mode", "levels"});
  LevelSet set;
  set.mode = c.integerOf(c.member(root, "", "mode"), "mode");
  if (set.mode != mode) {
    c.fail("mode", "is " + std::to_string(set.mode) + ", but this file holds the levels of mode " +
                       std::to_string(mode));
  }
  const Json& levels = c.arrayOf(c.member(root, "", "levels"), "levels");
  if (levels.size() != static_cast<std::size_t>(rules::kLevelsPerMode)) {
    c.fail("levels", "holds " + std::to_string(levels.size()) + " levels, expected " +
                         std::to_string(rules::kLevelsPerMode));
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    set.levels.push_back(readLevel(c, levels[i], "levels[" + std::to_string(i) + "]", mode, static_cast<int>(i) + 1));
  }
  return set;
}

LevelSet loadLevelFile(const std::filesystem::path& file, int mode) {
  return parseLevelFile(readFile(file), file.string(), mode);
}

std::vector<std::string> parseBriefingFile(std::string_view text, const std::string& fileName) {
  const Json root = parseJson(text, fileName);
  const Checker c(fileName);
  if (!root.is_object()) c.fail("", "the file must hold one object { \"instructions\": [...] }");
  c.onlyKeys(root, "", {"instructions"});
  const Json& list = c.arrayOf(c.member(root, "", "instructions"), "instructions");
  if (list.size() != static_cast<std::size_t>(rules::kLevelsPerMode)) {
    c.fail("instructions", "holds " + std::to_string(list.size()) + " texts, expected one per level, " +
                               std::to_string(rules::kLevelsPerMode));
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.push_back(c.textOf(list[i], "instructions[" + std::to_string(i) + "]"));
  }
  return out;
}

std::vector<std::string> loadBriefingFile(const std::filesystem::path& file) {
  return parseBriefingFile(readFile(file), file.string());
}

}  // namespace fareway
