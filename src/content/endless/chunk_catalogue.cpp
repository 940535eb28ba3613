/*
 * Turns the JSON text of the chunk data into a checked ChunkCatalogue, or throws a ChunkFileError.
 * Loading reads the file into a string and hands it to the parser, and the tree is then walked
 * from the top: the first chunk, the look-ahead count, the pool of kinds. Each kind is checked
 * alone for shape and layouts before it enters the pool; the joins between kinds come last, when
 * the whole pool is known. Checking stops at the first problem, so no partly filled catalogue
 * reaches the caller.
 */
#include "content/endless/chunk_catalogue.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "content/endless/chunk_geometry.hpp"
#include "engine/core/json.hpp"

namespace fareway {

namespace {

constexpr int kMaxWeight = 20;
constexpr int kMaxAhead = 50;
constexpr float kRaisedLength = 120.0f;  // metres a raised road needs: two ramps and a deck

// The match is exact, so "north" in lower case is refused. Nothing is returned after the loop:
// this relies on fail leaving by an exception.
Direction sideOf(const fw::JsonValue& v, const std::string& entry) {
  const std::string& s = v.asText(entry);
  for (Direction d : {Direction::North, Direction::East, Direction::South, Direction::West}) {
    if (s == directionName(d)) return d;
  }
  v.fail(entry, "\"" + s + "\" is not a side (North, East, South or West)");
}

// Builds one kind; entry is its path for messages, such as "kinds[3]". The first chunk names a
// single "variant" and takes no weight, as it is never drawn from the pool, so each form accepts
// only its own keys.
ChunkKind kindOf(const fw::JsonValue& v, const std::string& entry, bool first) {
  if (first) {
    v.onlyKeys({"name", "size", "entry", "exit", "variant"}, entry);
  } else {
    v.onlyKeys({"name", "size", "entry", "exit", "weight", "variants"}, entry);
  }
  ChunkKind k;
  k.name = v.member("name", entry).asText(entry + ".name");
  const fw::JsonValue& size = v.member("size", entry);
  // The count is checked before items[0] and items[1] are read, so a shorter list ends in a
  // message and not in a read past its end.
  if (size.asList(entry + ".size").size() != 2) {
    size.fail(entry + ".size", "must hold two numbers, [x, y] in metres");
  }
  k.size = {size.items[0].asNumber(entry + ".size[0]"), size.items[1].asNumber(entry + ".size[1]")};
  k.entry = sideOf(v.member("entry", entry), entry + ".entry");
  k.exit = sideOf(v.member("exit", entry), entry + ".exit");
  // Shape comes before layouts, because variantProblem judges by the sides and the size and takes
  // them as already valid.
  const std::string shape = endless::shapeProblem(k.entry, k.exit, k.size);
  if (!shape.empty()) v.fail(entry, "\"" + k.name + "\": " + shape);
  if (first) {
    k.variants.push_back(v.member("variant", entry).asText(entry + ".variant"));
  } else {
    // Weight may be left out; the kind then keeps the default of 1.
    if (const fw::JsonValue* weight = v.find("weight")) {
      k.weight = weight->asWholeNumber(entry + ".weight", 1, kMaxWeight);
    }
    const fw::JsonValue& variants = v.member("variants", entry);
    if (variants.asList(entry + ".variants").empty()) {
      variants.fail(entry + ".variants", "must name at least one layout");
    }
    for (std::size_t i = 0; i < variants.items.size(); ++i) {
      k.variants.push_back(variants.items[i].asText(entry + ".variants[" + std::to_string(i) + "]"));
    }
  }
  // Layouts can be checked only now that sides and size are set. The failure is raised on the
  // value as written, so the second layout of the fourth kind is reported at
  // "kinds[3].variants[1]".
  for (std::size_t i = 0; i < k.variants.size(); ++i) {
    const std::string at = first ? entry + ".variant" : entry + ".variants[" + std::to_string(i) + "]";
    const fw::JsonValue& written = first ? v.member("variant", entry) : v.member("variants", entry).items[i];
    const std::string problem = variantProblem(k, k.variants[i]);
    if (!problem.empty()) written.fail(at, problem);
  }
  return k;
}

bool straightNorth(const ChunkKind& k) { return k.entry == Direction::South && k.exit == Direction::North; }

ChunkCatalogue readCatalogue(const fw::JsonValue& root) {
  root.onlyKeys({"firstChunk", "kinds", "chunksAhead"}, "");
  ChunkCatalogue cat;
  const fw::JsonValue& first = root.member("firstChunk", "");
  cat.first = kindOf(first, "firstChunk", true);
  // front() always exists here: kindOf pushes exactly one variant for the first chunk.
  if (cat.first.variants.front() != "start") {
    const fw::JsonValue& variant = first.member("variant", "");
    variant.fail("firstChunk.variant", "the first chunk is laid with the \"start\" layout");
  }
  if (const fw::JsonValue* ahead = root.find("chunksAhead"))
    cat.chunksAhead = ahead->asWholeNumber("chunksAhead", 1, kMaxAhead);
  const fw::JsonValue& list = root.member("kinds", "");
  const auto& kinds = list.asList("kinds");
  if (kinds.empty()) list.fail("kinds", "must hold at least one kind of chunk");
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string at = "kinds[" + std::to_string(i) + "]";
    ChunkKind k = kindOf(kinds[i], at, false);
    // variantProblem accepts "start" for a straight chunk heading North, so the pool has to be
    // barred from it here.
    if (std::find(k.variants.begin(), k.variants.end(), "start") != k.variants.end()) {
      const fw::JsonValue& variants = kinds[i].member("variants", at);
      variants.fail(at + ".variants", "the \"start\" layout is the first chunk's alone");
    }
    for (const auto& other : cat.kinds) {
      if (other.name == k.name) {
        kinds[i].member("name", at).fail(at + ".name", "\"" + k.name + "\" is the name of an earlier kind");
      }
    }
    cat.kinds.push_back(std::move(k));
  }
  // Every side a chunk leaves by needs a kind that comes in facing it.
  auto joins = [&](const ChunkKind& k, const fw::JsonValue& written, const std::string& at) {
    // A chunk leaving by the East needs a kind that comes in by the West. A kind can meet its own
    // need: a straight one from South to North is followed by itself.
    const Direction need = opposite(k.exit);
    const bool found =
        std::any_of(cat.kinds.begin(), cat.kinds.end(), [&](const ChunkKind& o) { return o.entry == need; });
    if (!found) {
      const std::string what = "\"" + k.name + "\" leaves by the " + std::string(directionName(k.exit)) +
                               " side, but no kind comes in by the " + std::string(directionName(need)) +
                               " side";
      written.member("exit", at).fail(at + ".exit", what);
    }
  };
  // Run only after the loop above, since the kind that answers an exit may stand later in the
  // list.
  joins(cat.first, first, "firstChunk");
  for (std::size_t i = 0; i < cat.kinds.size(); ++i)
    joins(cat.kinds[i], kinds[i], "kinds[" + std::to_string(i) + "]");
  return cat;
}

}  // namespace

const std::vector<std::string>& chunkVariantNames() {
  // Built once, on the first call; callers share the same list, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = {"start",     "plain",  "hearts",   "roadworks", "traffic",
                                                 "windmills", "advert", "tollgate", "conveyor",  "barrels",
                                                 "sign",      "bridge", "flyover"};
  return names;
}

// Tests run from the general to the particular: unknown name, then direction, then length. A new
// layout has to be added to chunkVariantNames first, or it is refused here whatever its rules.
std::string variantProblem(const ChunkKind& k, std::string_view variant) {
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
  // The length along the road holds for straight chunks only; the tests below reject bends before
  // they compare it.
  const float length = k.exit == Direction::North ? k.size.y : k.size.x;
  const std::string v(variant);
  if (v == "start" && !straightNorth(k)) return "the \"start\" layout needs a straight chunk heading North";
  if ((v == "roadworks" || v == "traffic" || v == "tollgate" || v == "conveyor" || v == "advert") &&
      !straight) {
    return "the \"" + v + "\" layout needs a straight chunk";
  }
  // The millimetre of slack lets a length that float rounding left just under 120 pass.
  if ((v == "bridge" || v == "flyover") && !(straightNorth(k) && length >= kRaisedLength - 1e-3f)) {
    return "the \"" + v + "\" layout needs a straight chunk heading North at least " +
           std::to_string(static_cast<int>(kRaisedLength)) + " metres long";
  }
  // Twice the shortest straight, so 80 metres: a 60 metre chunk passes shapeProblem but cannot
  // take these layouts.
  if ((v == "roadworks" || v == "traffic" || v == "tollgate") &&
      length < 2.0f * endless::kMinLength - 1e-3f) {
    return "the \"" + v + "\" layout needs a straight chunk at least " +
           std::to_string(static_cast<int>(2.0f * endless::kMinLength)) + " metres long";
  }
  return {};
}

// Takes text rather than a path, so a catalogue can be checked without a file; fileName serves
// only the messages. JSON errors from syntax and from the checks above leave as the one type
// callers need to catch.
ChunkCatalogue parseChunkCatalogue(std::string_view text, const std::string& fileName) {
  try {
    return readCatalogue(fw::parseJson(text));
  } catch (const fw::JsonError& e) {
    throw ChunkFileError(e.inFile(fileName));
  }
}

// Binary mode keeps the bytes as they are, so columns counted in the text match the file.
ChunkCatalogue loadChunkCatalogue(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ChunkFileError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return parseChunkCatalogue(text.str(), file.string());
}

}  // namespace fareway
