#include "content/endless/chunk_catalogue.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/endless/chunk_geometry.hpp"

namespace fareway {

namespace {

using Json = nlohmann::json;

constexpr int kMaxWeight = 20;
constexpr int kMaxAhead = 50;
constexpr float kRaisedLength = 120.0f;  // metres a raised road needs: two ramps and a deck

// Reports against one file; every message starts "FILE: ENTRY: ".
class Checker {
 public:
  explicit Checker(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& entry, const std::string& what) const {
    throw ChunkFileError(file_ + ": " + (entry.empty() ? "" : entry + ": ") + what);
  }

  const Json& member(const Json& object, const std::string& entry, const char* key) const {
    auto it = object.find(key);
    if (it == object.end()) fail(entry, std::string("the entry \"") + key + "\" is missing");
    return *it;
  }

  void onlyKeys(const Json& object, const std::string& entry, std::initializer_list<const char*> keys) const {
    if (!object.is_object()) fail(entry, "must be an object in { }, not " + std::string(object.type_name()));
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

  int integerOf(const Json& v, const std::string& entry, int lo, int hi) const {
    if (!v.is_number_integer()) fail(entry, "must be a whole number, not " + std::string(v.type_name()));
    const auto n = v.get<long long>();
    if (n < lo || n > hi) fail(entry, "must be " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(n);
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

  Direction sideOf(const Json& v, const std::string& entry) const {
    const std::string s = textOf(v, entry);
    for (Direction d : {Direction::North, Direction::East, Direction::South, Direction::West}) {
      if (s == directionName(d)) return d;
    }
    fail(entry, "\"" + s + "\" is not a side (North, East, South or West)");
  }

  ChunkKindSpec kindOf(const Json& v, const std::string& entry, bool first) const {
    if (first) {
      onlyKeys(v, entry, {"name", "size", "entry", "exit", "variant"});
    } else {
      onlyKeys(v, entry, {"name", "size", "entry", "exit", "weight", "variants"});
    }
    ChunkKindSpec k;
    k.name = textOf(member(v, entry, "name"), entry + ".name");
    const Json& size = arrayOf(member(v, entry, "size"), entry + ".size");
    if (size.size() != 2) fail(entry + ".size", "must hold two numbers, [x, y] in metres");
    k.size = {numberOf(size[0], entry + ".size[0]"), numberOf(size[1], entry + ".size[1]")};
    k.entry = sideOf(member(v, entry, "entry"), entry + ".entry");
    k.exit = sideOf(member(v, entry, "exit"), entry + ".exit");
    const std::string shape = endless::shapeProblem(k.entry, k.exit, k.size);
    if (!shape.empty()) fail(entry, "\"" + k.name + "\": " + shape);
    if (first) {
      k.variants.push_back(textOf(member(v, entry, "variant"), entry + ".variant"));
    } else {
      if (v.contains("weight")) k.weight = integerOf(v["weight"], entry + ".weight", 1, kMaxWeight);
      const Json& variants = arrayOf(member(v, entry, "variants"), entry + ".variants");
      if (variants.empty()) fail(entry + ".variants", "must name at least one layout");
      for (std::size_t i = 0; i < variants.size(); ++i) {
        k.variants.push_back(textOf(variants[i], entry + ".variants[" + std::to_string(i) + "]"));
      }
    }
    for (std::size_t i = 0; i < k.variants.size(); ++i) {
      const std::string at = first ? entry + ".variant" : entry + ".variants[" + std::to_string(i) + "]";
      const std::string problem = variantProblem(k, k.variants[i]);
      if (!problem.empty()) fail(at, problem);
    }
    return k;
  }

 private:
  std::string file_;
};

bool straightNorth(const ChunkKindSpec& k) {
  return k.entry == Direction::South && k.exit == Direction::North;
}

}  // namespace

const std::vector<std::string>& chunkVariantNames() {
  static const std::vector<std::string> names = {"start",     "plain",  "hearts",   "roadworks", "traffic",
                                                 "windmills", "advert", "tollgate", "conveyor",  "barrels",
                                                 "sign",      "bridge", "flyover"};
  return names;
}

std::string variantProblem(const ChunkKindSpec& k, std::string_view variant) {
  const auto& names = chunkVariantNames();
  if (std::find(names.begin(), names.end(), variant) == names.end()) {
    std::string message = "\"";
    message += variant;
    message += "\" is not a chunk layout (known:";
    for (const auto& n : names) {
      message += ' ';
      message += n;
    }
    message += ')';
    return message;
  }
  const bool straight = endless::isStraight(k.entry, k.exit);
  const float length = k.exit == Direction::North ? k.size.y : k.size.x;
  const std::string v(variant);
  if (v == "start" && !straightNorth(k)) return "the \"start\" layout needs a straight chunk heading North";
  if ((v == "roadworks" || v == "traffic" || v == "tollgate" || v == "conveyor" || v == "advert") &&
      !straight) {
    return "the \"" + v + "\" layout needs a straight chunk";
  }
  if ((v == "bridge" || v == "flyover") && !(straightNorth(k) && length >= kRaisedLength - 1e-3f)) {
    return "the \"" + v + "\" layout needs a straight chunk heading North at least " +
           std::to_string(static_cast<int>(kRaisedLength)) + " metres long";
  }
  if ((v == "roadworks" || v == "traffic" || v == "tollgate") &&
      length < 2.0f * endless::kMinLength - 1e-3f) {
    return "the \"" + v + "\" layout needs a straight chunk at least " +
           std::to_string(static_cast<int>(2.0f * endless::kMinLength)) + " metres long";
  }
  return {};
}

ChunkCatalogue parseChunkCatalogue(std::string_view text, const std::string& fileName) {
  Checker c(fileName);
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    c.fail("", std::string("is not valid JSON: ") + e.what());
  }
  c.onlyKeys(root, "", {"firstChunk", "kinds", "chunksAhead"});
  ChunkCatalogue cat;
  cat.first = c.kindOf(c.member(root, "", "firstChunk"), "firstChunk", true);
  if (cat.first.variants.front() != "start")
    c.fail("firstChunk.variant", "the first chunk is laid with the \"start\" layout");
  if (root.contains("chunksAhead"))
    cat.chunksAhead = c.integerOf(root["chunksAhead"], "chunksAhead", 1, kMaxAhead);
  const Json& kinds = c.arrayOf(c.member(root, "", "kinds"), "kinds");
  if (kinds.empty()) c.fail("kinds", "must hold at least one kind of chunk");
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string at = "kinds[" + std::to_string(i) + "]";
    ChunkKindSpec k = c.kindOf(kinds[i], at, false);
    if (std::find(k.variants.begin(), k.variants.end(), "start") != k.variants.end()) {
      c.fail(at + ".variants", "the \"start\" layout is the first chunk's alone");
    }
    for (const auto& other : cat.kinds) {
      if (other.name == k.name) c.fail(at + ".name", "\"" + k.name + "\" is the name of an earlier kind");
    }
    cat.kinds.push_back(std::move(k));
  }
  // Every side a chunk leaves by needs a kind that comes in facing it.
  auto joins = [&](const ChunkKindSpec& k, const std::string& at) {
    const Direction need = opposite(k.exit);
    const bool found = std::any_of(cat.kinds.begin(), cat.kinds.end(),
                                   [&](const ChunkKindSpec& o) { return o.entry == need; });
    if (!found) {
      c.fail(at, "\"" + k.name + "\" leaves by the " + std::string(directionName(k.exit)) +
                     " side, but no kind comes in by the " + std::string(directionName(need)) + " side");
    }
  };
  joins(cat.first, "firstChunk.exit");
  for (std::size_t i = 0; i < cat.kinds.size(); ++i)
    joins(cat.kinds[i], "kinds[" + std::to_string(i) + "].exit");
  return cat;
}

ChunkCatalogue loadChunkCatalogue(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ChunkFileError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return parseChunkCatalogue(text.str(), file.string());
}

}  // namespace fareway
