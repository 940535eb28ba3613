/*
 * Reads the ad configuration from JSON and rejects anything it does not recognise, naming the
 * file, line and column. loadAdUnits reads the file and hands its text to parseAdUnits, which
 * parses the JSON and lets a Loader walk the tree from config down. In the Loader, members checks
 * the keys of an object before a callback reads the values, and ids builds on it for the settings
 * the ad units share. The first error throws AdUnitsFileError, so a caller never gets a
 * half-filled configuration.
 */
#include "content/ads/ad_units_file.hpp"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/core/json.hpp"
#include "sdk/ads/ad_position.hpp"

namespace fareway {

namespace {

using Type = fw::JsonValue::Type;

// 2097151 * 1024 is 2147482624, just under the largest 32-bit int of 2147483647; one gigabyte more
// would give 2147483648 and overflow.
constexpr int kMaxRamGB = 2097151;  // keeps the manager's megabytes within an int
constexpr int kMaxStartupSeconds = 24 * 60 * 60;
// adPosition looks a name up only among these, so a position left out here is refused in the file.
// The message there lists the same names by hand and has to be kept in step.
constexpr std::initializer_list<fw::ads::AdPosition> kPositions{
    fw::ads::AdPosition::Top,      fw::ads::AdPosition::Bottom,     fw::ads::AdPosition::TopLeft,
    fw::ads::AdPosition::TopRight, fw::ads::AdPosition::BottomLeft, fw::ads::AdPosition::BottomRight,
    fw::ads::AdPosition::Center};

class Loader {
 public:
  explicit Loader(std::string fileName) : file_(std::move(fileName)) {}

  // The position comes from the JSON value passed as at, so pass the value closest to the mistake.
  // The message then starts like ads.json:12:5: followed by the text.
  [[noreturn]] void fail(const fw::JsonValue& at, const std::string& what) const {
    throw AdUnitsFileError(file_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                           what);
  }

  void require(const fw::JsonValue& value, Type type, const std::string& name) const {
    if (value.type != type) {
      fail(value, "\"" + name + "\" must be " + std::string(fw::JsonValue::typeName(type)) + ", not " +
                      std::string(fw::JsonValue::typeName(value.type)));
    }
  }

  bool boolean(const fw::JsonValue& value, const std::string& name) const {
    require(value, Type::Boolean, name);
    return value.boolean;
  }

  int wholeNumber(const fw::JsonValue& value, const std::string& name, int lowest, int highest) const {
    require(value, Type::Number, name);
    // The fraction and range are tested on the double, before the cast, because converting a
    // double that does not fit an int is undefined. 3.0 passes as 3, 2.5 fails since its floor is
    // 2, and NaN fails because it is unequal to itself.
    if (value.number != std::floor(value.number) || value.number < lowest || value.number > highest) {
      fail(value, "\"" + name + "\" must be a whole number from " + std::to_string(lowest) + " to " +
                      std::to_string(highest));
    }
    return static_cast<int>(value.number);
  }

  std::string text(const fw::JsonValue& value, const std::string& name) const {
    require(value, Type::String, name);
    return value.text;
  }

  // Calls read(key, value) for each member; a key not in `known` is an error.
  template <class Read>
  void members(const fw::JsonValue& object, const std::string& name,
               std::initializer_list<std::string_view> known, Read read) const {
    require(object, Type::Object, name);
    for (const auto& [key, value] : object.members) {
      bool isKnown = false;
      for (std::string_view k : known) isKnown = isKnown || k == key;
      if (!isKnown) {
        std::string list;
        for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        // The key is a plain string without a position, so the error points at its value. The list
        // of expected settings is built from known, so it cannot drift from what is accepted.
        fail(value, "unknown setting \"" + key + "\" in " + name + " (expected " + list + ")");
      }
      // Only keys from known get here, which is why the callbacks can treat their last else as the
      // one key that remains.
      read(key, value);
    }
  }

  // The ids of one unit; "android" is required and may not be blank.
  template <class Unit>
  void ids(const fw::JsonValue& object, const std::string& name, Unit& unit,
           std::initializer_list<std::string_view> known, const auto& readMore) const {
    bool android = false;
    members(object, name, known, [&](const std::string& key, const fw::JsonValue& value) {
      if (key == "android") {
        unit.ANDROID = text(value, name + ".android");
        // This is true for an empty string as well as for one made only of blanks. The text itself
        // is stored as written, blanks included.
        if (unit.ANDROID.find_first_not_of(" \t\r\n") == std::string::npos) {
          fail(value,
               "\"" + name +
                   ".android\" must name an ad unit, such as \"ca-app-pub-3940256099942544/1033173712\"");
        }
        android = true;
      } else if (key == "ios") {
        unit.IOS = text(value, name + ".ios");
      } else {
        readMore(key, value);
      }
    });
    // A missing key never reaches the callback, so its absence can be noticed only after all
    // members are read. The error points at the whole object.
    if (!android) fail(object, name + " has no \"android\" unit id");
  }

  template <class Unit>
  std::vector<Unit> unitList(const fw::JsonValue& list, const std::string& name) const {
    require(list, Type::Array, name);
    std::vector<Unit> units;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      Unit unit;
      // With only these two keys known, ids handles each of them itself and the empty callback is
      // never run. The index goes into the name, so errors read like rewarded[0].android.
      ids(list.items[i], name + "[" + std::to_string(i) + "]", unit, {"android", "ios"},
          [](const std::string&, const fw::JsonValue&) {});
      units.push_back(std::move(unit));
    }
    return units;
  }

  std::vector<_bannerAd> banners(const fw::JsonValue& list) const {
    require(list, Type::Array, "banners");
    std::vector<_bannerAd> units;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      const std::string name = "banners[" + std::to_string(i) + "]";
      _bannerAd unit;
      // Unlike the top-level settings, a banner's position and size have no fallback. These flags
      // record that each was given, and they are checked once ids has returned, so a missing
      // android id is reported first.
      bool position = false;
      bool size = false;
      ids(list.items[i], name, unit, {"android", "ios", "position", "size"},
          [&](const std::string& key, const fw::JsonValue& value) {
            if (key == "position") {
              unit._AdPosition = adPosition(value, name + ".position");
              position = true;
            } else {
              const std::string sizeName = text(value, name + ".size");
              const auto found = bannerAdSizeFromName(sizeName);
              if (!found) {
                fail(value,
                     "\"" + name + ".size\" is \"" + sizeName +
                         "\"; expected Banner, MediumRectangle, IABBanner, Leaderboard or adaptiveSize");
              }
              unit.adSize = *found;
              size = true;
            }
          });
      if (!position) fail(list.items[i], name + " has no \"position\"");
      if (!size) fail(list.items[i], name + " has no \"size\"");
      units.push_back(std::move(unit));
    }
    return units;
  }

  fw::ads::AdPosition adPosition(const fw::JsonValue& value, const std::string& name) const {
    const std::string positionName = text(value, name);
    for (fw::ads::AdPosition p : kPositions) {
      if (fw::ads::adPositionName(p) == positionName) return p;
    }
    fail(value, "\"" + name + "\" is \"" + positionName +
                    "\"; expected Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight or Center");
  }

  AdUnitsConfig config(const fw::JsonValue& root) const {
    // Starts from the defaults in AdUnitsConfig; a setting left out of the file is never visited
    // and keeps its default, so {} is a valid configuration.
    AdUnitsConfig config;
    members(root, "the ad configuration",
            {"testMode", "stopShowingAdsOnLowEndDevices", "minRamSizeGB", "appOpenStartupSeconds", "banners",
             "interstitials", "rewarded", "rewardedInterstitials", "appOpen"},
            [&](const std::string& key, const fw::JsonValue& value) {
              if (key == "testMode") {
                config.testMode = boolean(value, key);
              } else if (key == "stopShowingAdsOnLowEndDevices") {
                config.stopShowingAdsOnLowEndDevices = boolean(value, key);
              } else if (key == "minRamSizeGB") {
                config.minRamSizeGB = wholeNumber(value, key, 0, kMaxRamGB);
              } else if (key == "appOpenStartupSeconds") {
                config.appOpenStartupSeconds = wholeNumber(value, key, 0, kMaxStartupSeconds);
              } else if (key == "banners") {
                config.banners = banners(value);
              } else if (key == "interstitials") {
                config.interstitials = unitList<_InterstitialAd>(value, key);
              } else if (key == "rewarded") {
                config.rewarded = unitList<_RewardedAd>(value, key);
              } else if (key == "rewardedInterstitials") {
                config.rewardedInterstitials = unitList<_RewardedInterstitalAd>(value, key);
              } else {
                // Only appOpen is left here, a single unit and not a list. The ids are written
                // straight into the configuration.
                ids(value, key, config.appOpen, {"android", "ios"},
                    [](const std::string&, const fw::JsonValue&) {});
              }
            });
    return config;
  }

 private:
  std::string file_;
};

}  // namespace

AdUnitsConfig parseAdUnits(std::string_view text, const std::string& fileName) {
  fw::JsonValue root;
  try {
    root = fw::parseJson(text);
  } catch (const fw::JsonSyntaxError& e) {
    // The parser's own error is turned into the same type and file:line:column form that
    // Loader::fail uses, so callers need to catch only AdUnitsFileError.
    throw AdUnitsFileError(fileName + ":" + std::to_string(e.line()) + ":" + std::to_string(e.column()) +
                           ": " + e.what());
  }
  return Loader(fileName).config(root);
}

AdUnitsConfig loadAdUnits(const std::filesystem::path& file) {
  // Binary mode keeps line ends as they are in the file. An empty file is not caught here; its
  // empty text goes on to the parser.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AdUnitsFileError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return parseAdUnits(text.str(), file.string());
}

}  // namespace fareway
