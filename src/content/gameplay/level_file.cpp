/*
 * Turns the JSON text of a level file or a briefing file into plain data, and refuses the whole
 * file at the first fault. The load functions read the file and hand its text to the parse
 * functions, which run a reader inside readJson. For levels, readLevelSet calls readLevel on each
 * entry, and readLevel checks as it goes. The order of its checks matters: the legs are proved
 * sound before their lengths are used, and distances are proved to lie on the route before hurdles
 * and parked cars are measured against corners. The checks count on fail not returning, as the
 * code after them uses the value just tested.
 */
#include "content/gameplay/level_file.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "content/gameplay/route_geometry.hpp"
#include "content/gameplay/town_grid.hpp"
#include "engine/core/json.hpp"

namespace fareway {

namespace {

namespace rules = level_rules;

// Default stream formatting drops trailing zeros, so 40.0f reads 40 in a message where
// std::to_string would give 40.000000.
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

// Keeps one output point per written item, in the same order, so an index into the result is also
// an index into the JSON list. The entry path grows with each step, as in
// levels[0].toPickup[2][1], to name the exact number at fault.
std::vector<fw::Vec2> pointsOf(const fw::JsonValue& v, const std::string& entry) {
  std::vector<fw::Vec2> out;
  const auto& points = v.asList(entry);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::string at = entry + "[" + std::to_string(i) + "]";
    const fw::JsonValue& p = points[i];
    // The size is tested before items[0] and items[1] are read below.
    if (p.type != fw::JsonValue::Type::Array || p.items.size() != 2)
      p.fail(at, "a point is written [x, z] in metres");
    out.emplace_back(p.items[0].asNumber(at + "[0]"), p.items[1].asNumber(at + "[1]"));
  }
  return out;
}

std::vector<float> distancesOf(const fw::JsonValue& object, const std::string& entry, const char* key) {
  std::vector<float> out;
  const fw::JsonValue* list = object.find(key);
  // The key is optional: a missing list gives an empty vector, the same as one written empty.
  if (list == nullptr) return out;
  const std::string at = entry + "." + key;
  const auto& items = list->asList(at);
  for (std::size_t i = 0; i < items.size(); ++i) {
    out.push_back(items[i].asNumber(at + "[" + std::to_string(i) + "]"));
  }
  return out;
}

// A leg drives along streets, turns only at crossings and never turns back;
// list is the leg as written.
void checkLeg(const std::vector<fw::Vec2>& leg, const fw::JsonValue& list, const std::string& entry) {
  // Comes first because the rest of the code takes two points for granted: readLevel reads back(),
  // the point before it and toDrop[1] without asking again.
  if (leg.size() < 2) list.fail(entry, "a route needs at least two points");
  for (std::size_t i = 0; i < leg.size(); ++i) {
    const std::string at = entry + "[" + std::to_string(i) + "]";
    const fw::JsonValue& written = list.items[i];
    if (!town::onStreet(leg[i])) {
      written.fail(at, point(leg[i]) + " is not on a street (streets run every " + number(town::kSpacing) +
                           " m from -" + number(town::kGridHalf) + " to " + number(town::kGridHalf) + ")");
    }
    if (i == 0) continue;
    const fw::Vec2 a = leg[i - 1];
    const fw::Vec2 b = leg[i];
    // Besides catching duplicates, this keeps the differences normalized below from having zero
    // length.
    if (glm::distance(a, b) < 1.0f) written.fail(at, "repeats the point before it");
    // The y of a Vec2 holds the written z here. Going from [0, 0] to [0, 80] leaves x unchanged,
    // so alongZ holds if x = 0 is a grid line. Both points being on streets is not enough, since
    // they could lie on two different ones.
    const bool alongX = std::fabs(a.y - b.y) <= town::kTolerance && town::onGridLine(a.y);
    const bool alongZ = std::fabs(a.x - b.x) <= town::kTolerance && town::onGridLine(a.x);
    if (!alongX && !alongZ) {
      written.fail(at, "the way from " + point(a) + " to " + point(b) + " does not follow one street");
    }
    if (i >= 2) {
      // Both directions run along a street, so their dot product is near 1 for straight on, 0 for
      // a right-angle turn and -1 for turning back. The limits of 0.5 and -0.5 sit midway between
      // these.
      const fw::Vec2 d0 = glm::normalize(a - leg[i - 2]);
      const fw::Vec2 d1 = glm::normalize(b - a);
      if (glm::dot(d0, d1) < -0.5f) written.fail(at, "the route turns back on itself at " + point(a));
      // The turn happens at a, the point before this one, so the fault is reported at index i - 1.
      // A point passed straight through may lie between crossings.
      if (glm::dot(d0, d1) < 0.5f && !town::isIntersection(a)) {
        list.items[i - 1].fail(entry + "[" + std::to_string(i - 1) + "]",
                               point(a) + " is a turn away from a crossing");
      }
    }
  }
}

// A leg without corners is one straight from end to end. With corners at 100 and 220 m on a leg of
// 300 m, this gives 100 and lastStraight gives 80.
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
  // The pick-up point itself counts as part of the first leg. With a first leg of 400 m, s = 450
  // is measured 50 m into toDrop.
  const float first = route::length(level.toPickup);
  return s <= first ? route::clearance(level.toPickup, s) : route::clearance(level.toDrop, s - first);
}

// A distance along the route, written at `written`, lies on it and clear of the start and the stops.
void checkDistance(const LevelLayout& level, float s, const fw::JsonValue& written, const std::string& entry,
                   float total) {
  const float pickup = route::length(level.toPickup);
  if (s <= 0.0f || s >= total) {
    written.fail(entry, number(s) + " m is not on the route (0 to " + number(total) + " m)");
  }
  // With the pick-up at 400 m and a total of 900 m, s = 880 is 480 m from one stop and 20 m from
  // the other, so toStop is 20. The start needs no subtraction, as s is already the distance from
  // it.
  const float toStop = std::min(std::fabs(s - pickup), std::fabs(s - total));
  if (toStop < rules::kStopKeepOut || s < rules::kStopKeepOut) {
    written.fail(entry,
                 number(s) + " m lies within " + number(rules::kStopKeepOut) + " m of the start or a stop");
  }
}

// Checks each distance in `at`, read from the list `key` of the level object.
void checkDistances(const LevelLayout& level, const std::vector<float>& at, const fw::JsonValue& object,
                    const std::string& entry, const char* key, float total) {
  for (std::size_t i = 0; i < at.size(); ++i) {
    // find needs no null test here: distancesOf fills the vector only when the key is present, and
    // with one value per item, so i fits both lists.
    checkDistance(level, at[i], object.find(key)->items[i], entry + "." + key + "[" + std::to_string(i) + "]",
                  total);
  }
}

LevelLayout readLevel(const fw::JsonValue& v, const std::string& entry, int mode, int expected) {
  if (v.type != fw::JsonValue::Type::Object) v.fail(entry, "a level is written as { }");
  // The optional keys below read as absent when not found, so without this a misspelt one would
  // quietly leave its feature out of the level.
  v.onlyKeys({"level", "pickupName", "dropName", "toPickup", "toDrop", "cruiseKmh", "hearts", "checkpoints",
              "hurdles", "rain", "snow", "traffic"},
             entry);
  LevelLayout level;
  level.mode = mode;
  const fw::JsonValue& written = v.member("level", entry);
  level.number = written.asWholeNumber(entry + ".level");
  // The number has to agree with the position in the list, because buildLevels picks level n by
  // index n - 1.
  if (level.number != expected) {
    written.fail(entry + ".level", "is " + std::to_string(level.number) + ", expected " +
                                       std::to_string(expected) + " (levels are listed in order from 1)");
  }
  level.pickupName = v.member("pickupName", entry).asText(entry + ".pickupName");
  level.dropName = v.member("dropName", entry).asText(entry + ".dropName");
  const fw::JsonValue& toPickup = v.member("toPickup", entry);
  const fw::JsonValue& toDrop = v.member("toDrop", entry);
  level.toPickup = pointsOf(toPickup, entry + ".toPickup");
  level.toDrop = pointsOf(toDrop, entry + ".toDrop");
  checkLeg(level.toPickup, toPickup, entry + ".toPickup");
  checkLeg(level.toDrop, toDrop, entry + ".toDrop");
  // Distances are counted along both legs as one route, so the second leg has to begin where the
  // first ends.
  if (glm::distance(level.toPickup.back(), level.toDrop.front()) > town::kTolerance) {
    toDrop.items[0].fail(entry + ".toDrop[0]", "must be the pick-up stop " + point(level.toPickup.back()));
  }
  // checkLeg looks at each leg alone and so does not see the angle where they join. A dot product
  // of 0.99 allows about 8 degrees between the two directions. The indices and normalize are sound
  // because both legs have passed checkLeg.
  const fw::Vec2 inLast = glm::normalize(level.toPickup.back() - level.toPickup[level.toPickup.size() - 2]);
  const fw::Vec2 outFirst = glm::normalize(level.toDrop[1] - level.toDrop[0]);
  if (glm::dot(inLast, outFirst) < 0.99f) {
    toDrop.items[1].fail(entry + ".toDrop[1]",
                         "the bus leaves the pick-up stop straight ahead, along the street it came in on");
  }
  // The four straights are tested separately, since each has its own minimum: after the start,
  // before the pick-up, after it and before the drop.
  if (firstStraight(level.toPickup) < rules::kStartRun) {
    toPickup.fail(entry + ".toPickup",
                  "needs " + number(rules::kStartRun) + " m of straight street after the start");
  }
  if (lastStraight(level.toPickup) < rules::kStopRunIn) {
    toPickup.fail(entry + ".toPickup",
                  "needs " + number(rules::kStopRunIn) + " m of straight street before the pick-up stop");
  }
  if (firstStraight(level.toDrop) < rules::kStopRunOut) {
    toDrop.fail(entry + ".toDrop",
                "needs " + number(rules::kStopRunOut) + " m of straight street after the pick-up stop");
  }
  if (lastStraight(level.toDrop) < rules::kStopRunIn) {
    toDrop.fail(entry + ".toDrop",
                "needs " + number(rules::kStopRunIn) + " m of straight street before the drop stop");
  }
  const float total = route::length(level.toPickup) + route::length(level.toDrop);
  if (total < rules::kMinRoute || total > rules::kMaxRoute) {
    v.fail(entry, "the route is " + number(total) + " m long; a level drives " + number(rules::kMinRoute) +
                      " to " + number(rules::kMaxRoute) + " m");
  }

  // When the key is absent, cruiseKmh keeps the value LevelLayout gives it.
  if (const fw::JsonValue* cruise = v.find("cruiseKmh")) {
    level.cruiseKmh = cruise->asNumber(entry + ".cruiseKmh");
    if (level.cruiseKmh < rules::kMinCruise || level.cruiseKmh > rules::kMaxCruise) {
      cruise->fail(entry + ".cruiseKmh",
                   "must lie from " + number(rules::kMinCruise) + " to " + number(rules::kMaxCruise));
    }
  }
  level.hearts = distancesOf(v, entry, "hearts");
  level.checkpoints = distancesOf(v, entry, "checkpoints");
  level.hurdles = distancesOf(v, entry, "hurdles");
  level.rainZones = distancesOf(v, entry, "rain");
  level.snowZones = distancesOf(v, entry, "snow");
  // Total is the length of both legs, and these lists count metres from the start of toPickup on
  // through toDrop.
  checkDistances(level, level.hearts, v, entry, "hearts", total);
  checkDistances(level, level.checkpoints, v, entry, "checkpoints", total);
  checkDistances(level, level.hurdles, v, entry, "hurdles", total);
  checkDistances(level, level.rainZones, v, entry, "rain", total);
  checkDistances(level, level.snowZones, v, entry, "snow", total);

  // A sorted copy serves the gap check further down. The level's own list keeps its written order,
  // so that index i still finds the right JSON item when a hurdle is refused.
  std::vector<float> sorted = level.hurdles;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < level.hurdles.size(); ++i) {
    const std::string e = entry + ".hurdles[" + std::to_string(i) + "]";
    const float s = level.hurdles[i];
    const float pickup = route::length(level.toPickup);
    const auto& leg = s <= pickup ? level.toPickup : level.toDrop;
    const float u = s <= pickup ? s : s - pickup;
    // Both start as the distance to the ends of the leg and shrink to the nearest corner on their
    // side. On a leg of 300 m with corners at 100 and 220, a hurdle at u = 150 gets before = 50
    // and after = 70. One right on a corner gets 0 for both.
    float before = u;
    float after = route::length(leg) - u;
    for (float corner : route::cornerDistances(leg)) {
      if (corner <= u) before = std::min(before, u - corner);
      if (corner >= u) after = std::min(after, corner - u);
    }
    if (before < rules::kHurdleBefore || after < rules::kHurdleAfter) {
      v.find("hurdles")->items[i].fail(e, "a hurdle needs " + number(rules::kHurdleBefore) +
                                              " m of straight street before it and " +
                                              number(rules::kHurdleAfter) + " m after it, to drive round it");
    }
  }
  // Once sorted, only neighbours need comparing: 300, 100 and 120 become 100, 120 and 300, with
  // gaps of 20 and 180. Starting at 1 also covers an empty list.
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i] - sorted[i - 1] < rules::kHurdleGap) {
      v.find("hurdles")->fail(entry + ".hurdles", "hurdles at " + number(sorted[i - 1]) + " and " +
                                                      number(sorted[i]) + " m are closer than " +
                                                      number(rules::kHurdleGap) + " m");
    }
  }

  if (const fw::JsonValue* traffic = v.find("traffic")) {
    const auto& cars = traffic->asList(entry + ".traffic");
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const std::string e = entry + ".traffic[" + std::to_string(i) + "]";
      const fw::JsonValue& t = cars[i];
      if (t.type != fw::JsonValue::Type::Object) {
        t.fail(e, "a parked car is written {\"at\": METRES, \"side\": \"right\" or \"left\"}");
      }
      t.onlyKeys({"at", "side"}, e);
      TrafficSpot spot;
      const fw::JsonValue& at = t.member("at", e);
      spot.at = at.asNumber(e + ".at");
      const fw::JsonValue& sideValue = t.member("side", e);
      const std::string side = sideValue.asText(e + ".side");
      // Only these two exact spellings pass, so a false busSide below can only mean left.
      if (side != "right" && side != "left") {
        sideValue.fail(e + ".side", "is \"" + side + "\", expected \"right\" or \"left\"");
      }
      spot.busSide = side == "right";
      // Runs before clearanceOnRoute, so that function is given a distance that lies on the route.
      checkDistance(level, spot.at, at, e + ".at", total);
      if (clearanceOnRoute(level, spot.at) < rules::kTrafficClearance) {
        at.fail(e + ".at",
                number(spot.at) + " m is within " + number(rules::kTrafficClearance) + " m of a corner");
      }
      // Applies whichever side the car stands on. Hurdles were checked above, so the distances
      // compared here are already valid.
      for (float h : level.hurdles) {
        if (std::fabs(h - spot.at) < rules::kTrafficToHurdle) {
          at.fail(e + ".at", "a parked car " + number(std::fabs(h - spot.at)) + " m from the hurdle at " +
                                 number(h) + " m blocks the way round it");
        }
      }
      level.traffic.push_back(spot);
    }
  }
  return level;
}

LevelSet readLevelSet(const fw::JsonValue& root, int mode) {
  if (root.type != fw::JsonValue::Type::Object) {
    root.fail("", "the file must hold one object { \"mode\": ..., \"levels\": [...] }");
  }
  root.onlyKeys({"mode", "levels"}, "");
  LevelSet set;
  const fw::JsonValue& written = root.member("mode", "");
  set.mode = written.asWholeNumber("mode");
  // The caller says which mode it expects, so a file handed over for the wrong mode is refused
  // instead of being built as the other one.
  if (set.mode != mode) {
    written.fail("mode", "is " + std::to_string(set.mode) + ", but this file holds the levels of mode " +
                             std::to_string(mode));
  }
  const fw::JsonValue& list = root.member("levels", "");
  const auto& levels = list.asList("levels");
  // The count is exact, so a short list is refused here before a lookup by level number could run
  // past its end.
  if (levels.size() != static_cast<std::size_t>(rules::kLevelsPerMode)) {
    list.fail("levels", "holds " + std::to_string(levels.size()) + " levels, expected " +
                            std::to_string(rules::kLevelsPerMode));
  }
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Index 0 is read as levels[0] and must carry level number 1.
    set.levels.push_back(
        readLevel(levels[i], "levels[" + std::to_string(i) + "]", mode, static_cast<int>(i) + 1));
  }
  return set;
}

std::vector<std::string> readBriefings(const fw::JsonValue& root) {
  if (root.type != fw::JsonValue::Type::Object) {
    root.fail("", "the file must hold one object { \"instructions\": [...] }");
  }
  root.onlyKeys({"instructions"}, "");
  const fw::JsonValue& written = root.member("instructions", "");
  const auto& list = written.asList("instructions");
  // The texts carry no level number, so position alone ties a briefing to its level, and a missing
  // one would shift those after it.
  if (list.size() != static_cast<std::size_t>(rules::kLevelsPerMode)) {
    written.fail("instructions", "holds " + std::to_string(list.size()) + " texts, expected one per level, " +
                                     std::to_string(rules::kLevelsPerMode));
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.push_back(list[i].asText("instructions[" + std::to_string(i) + "]"));
  }
  return out;
}

// Reads text as JSON with read; a fault in the text or in a value becomes a
// LevelFileError at its place in the file.
template <class Read>
auto readJson(std::string_view text, const std::string& fileName, Read read) {
  // Parsing and reading share the try block, so bad syntax and a bad value reach the caller as the
  // same error type. The return type follows read, which lets one template serve both level sets
  // and briefings.
  try {
    return read(fw::parseJson(text));
  } catch (const fw::JsonError& e) {
    throw LevelFileError(e.inFile(fileName));
  }
}

std::string readFile(const std::filesystem::path& file) {
  // Binary mode leaves line endings untranslated, so the text is parsed exactly as it is stored.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LevelFileError(file.string() + ": cannot be read");
  std::ostringstream text;
  // An empty file inserts nothing and sets the failbit of text, but str() still returns an empty
  // string, which is then left to the parser.
  text << in.rdbuf();
  return text.str();
}

}  // namespace

LevelSet parseLevelFile(std::string_view text, const std::string& fileName, int mode) {
  return readJson(text, fileName, [mode](const fw::JsonValue& root) { return readLevelSet(root, mode); });
}

LevelSet loadLevelFile(const std::filesystem::path& file, int mode) {
  // The string from readFile is a temporary that lives until this call returns, so the string_view
  // stays valid throughout the parse.
  return parseLevelFile(readFile(file), file.string(), mode);
}

std::vector<std::string> parseBriefingFile(std::string_view text, const std::string& fileName) {
  // readBriefings needs no extra argument, so it is passed directly where parseLevelFile needs a
  // lambda to carry the mode.
  return readJson(text, fileName, readBriefings);
}

std::vector<std::string> loadBriefingFile(const std::filesystem::path& file) {
  return parseBriefingFile(readFile(file), file.string());
}

}  // namespace fareway
