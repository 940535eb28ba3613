// Checks of what is heard and seen: sounds played, animator states, cameras,
// lights, materials, the sky and the ambient light. A material is named by an
// object (its renderer's material) or by a field that holds one.

#include <cmath>

#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"
#include "automation/value_match.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/media/render_world.hpp"
#include "engine/media/texture.hpp"

namespace fareway::scenario {

namespace {

std::string color(const fw::Color& c, double tol) { return formatTuple({c.r, c.g, c.b, c.a}, tol); }

bool near(const fw::Color& a, const fw::Color& b, double tol) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
         std::fabs(a.a - b.a) <= tol;
}

// The values are taken as written, without clamping to 0..1, so a colour brighter than 1 can be
// asked for.
fw::Color readColor(ArgumentReader& args) {
  const double r = args.number("R");
  const double g = args.number("G");
  const double b = args.number("B");
  const double a = args.number("A");
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)};
}

// Called while the line is parsed, so a game without the module is reported before the scenario
// runs. The checks behind it (sound, sky, ambient) rely on this: they use the module's pointer
// without testing it again.
template <class Module>
void requireModule(const ArgumentReader& args, const ParseContext& pc, std::string_view check,
                   std::string_view what) {
  if (pc.runtime.module<Module>() == nullptr) {
    args.fail(std::string(check) + " needs " + std::string(what) + ", which this game does not install");
  }
}

// What a check on a material compares with: a texture or material by
// identity (a target that names one), by name, or none.
struct AssetRef {
  // Set by the bare word none only; a quoted "none" is an asset of that name.
  bool none = false;
  Word word;                         // a name, unless target is set
  std::optional<TargetExpr> target;  // written =TARGET, or plainly a target (a path, $name, @Tag)
  std::string text;                  // as written, for the failure line
};

// Quotes are looked at first and settle the matter: a quoted word is a name, even if it starts
// with = or / or reads none. A bare word is then tried as none, as =TARGET and as a plain target.
// What is left stays in word as a name, or as a Class.field that targetOf decides on when the
// check runs.
AssetRef readAssetRef(ArgumentReader& args, std::string_view what) {
  const Word& w = args.word(what);
  AssetRef r;
  r.word = w;
  r.text = w.quoted ? "\"" + w.text + "\"" : w.text;
  if (w.quoted) return r;
  if (w.text == "none") {
    r.none = true;
  } else if (w.text.size() > 1 && w.text[0] == '=') {
    // The = is cut off before parsing, so =/Bus/Body is read as /Bus/Body. A lone = has nothing
    // behind it and stays a name.
    r.target = args.targetFrom(std::string_view(w.text).substr(1));
  } else if (w.text[0] == '/' || w.text[0] == '$' || w.text[0] == '@' ||
             w.text.find(":/") != std::string::npos) {
    r.target = args.targetFrom(w.text);
  }
  return r;
}

// The target ref is written as, if it is one; a Class.field word is one only
// for a class the game knows (else it is a name).
std::optional<TargetExpr> targetOf(const ScenarioContext& ctx, const AssetRef& ref) {
  // For none and for a quoted word ref.target is empty, so these give no target. Just a bare word
  // that is still undecided goes to the resolver, which is at hand only at run time.
  if (ref.target || ref.none || ref.word.quoted) return ref.target;
  return assetTargetIn(ref.word, ctx.resolver());
}

// The false marks the error as not "missing": `until` then gives up at once instead of waiting,
// since no later frame mends a target that is written too broadly.
[[noreturn]] void notAValue(const Resolved& r, const TargetExpr& t) {
  throw ResolveError(
      t.text + ": names " + describeResolved(r) + "; name an entry with [i] or a field with .name", false);
}

// What a target names when a material is wanted: the material a field
// holds, or the one that the object's renderer draws. Null when the field
// or the renderer holds none. A field holding a texture gives it in texture.
fw::Material* materialOf(const Resolved& r, const TargetExpr& t, const fw::Texture** texture = nullptr) {
  // A whole array or record holds no single material, so it is refused before anything is looked
  // up.
  if (r.kind == Resolved::Kind::Array || r.kind == Resolved::Kind::Record) notAValue(r, t);
  if (r.kind == Resolved::Kind::Value && std::holds_alternative<fw::Ref<fw::Object>>(r.value)) {
    fw::Object* held = std::get<fw::Ref<fw::Object>>(r.value).get();
    // An empty field is an answer, not an error: `texture TARGET none` holds on it, and a colour
    // check fails with "no material", which `until` can wait on.
    if (held == nullptr) return nullptr;
    if (auto* m = dynamic_cast<fw::Material*>(held)) return m;
    // A texture is accepted only from a caller that passed a place for it, as textureOf does. For
    // the colour, offset and sky checks the pointer is null, and the same field ends in the error
    // below.
    if (auto* tex = dynamic_cast<const fw::Texture*>(held); tex != nullptr && texture != nullptr) {
      *texture = tex;
      return nullptr;
    }
    throw ResolveError(t.text + ": holds " + describeValue(r.value) + ", not a material", false);
  }
  // Reached by targets that aren't references held in a field, such as an object or one of its
  // components.
  return componentOn<fw::MeshRenderer>(r, t, "mesh renderer").sharedMaterial();
}

// Passes no place for a texture, so a target that holds one throws here.
fw::Material* materialOf(ScenarioContext& ctx, const TargetExpr& t) { return materialOf(ctx.resolve(t), t); }

// The texture a target names: a texture field's own, or the main texture of
// the material it names. found: whether it names a material or a texture.
const fw::Texture* textureOf(const Resolved& r, const TargetExpr& t, bool& found) {
  const fw::Texture* held = nullptr;
  const fw::Material* m = materialOf(r, t, &held);
  // A null texture alone can't tell a material without a main texture from no material at all.
  // found keeps the two apart for the failure line: "none" for the first, "no material" for the
  // second.
  found = m != nullptr || held != nullptr;
  return m != nullptr ? m->mainTexture() : held;
}

// Used for the wanted side of a comparison, where just the pointer counts and found is dropped.
const fw::Texture* textureOf(ScenarioContext& ctx, const TargetExpr& t) {
  bool found = false;
  return textureOf(ctx.resolve(t), t, found);
}

// Whether asset (may be null) is the one ref names; other gives the asset a target names.
template <class Asset, class Other>
bool sameAsset(ScenarioContext& ctx, const Asset* asset, const AssetRef& ref, Other other) {
  // The order matters: none asks for a null asset, a target is compared by pointer, and only what
  // is neither is compared by name. Two textures that share a name are thus told apart by =TARGET
  // but not by "NAME".
  if (ref.none) return asset == nullptr;
  // If the target names an empty field, other gives null, and that matches an asset that is null
  // too.
  if (const auto t = targetOf(ctx, ref)) return other(ctx, *t) == asset;
  return asset != nullptr && asset->name() == ref.word.text;
}

// The quotes keep an asset that is called none apart from no asset.
std::string assetName(const fw::Asset* a) { return a != nullptr ? "\"" + a->name() + "\"" : "none"; }

// Serves both `played` and `silent`; wantPlayed picks the wording and the outcome that holds.
CheckFn parseSound(ArgumentReader& args, ParseContext& pc, bool wantPlayed) {
  requireModule<fw::AudioSystem>(args, pc, wantPlayed ? "expect played" : "expect silent",
                                 "the sound system");
  const TargetExpr t = args.target();
  std::optional<std::int64_t> times;  // `played TARGET N`: exactly that often
  // Only `played` takes a count; for `silent` a further word is left unread. `played TARGET 0` is
  // allowed and holds when nothing was played.
  if (wantPlayed && !args.atEnd()) times = args.integer("N", 0, INT32_MAX);
  return [t, wantPlayed, times](ScenarioContext& ctx) -> CheckResult {
    const Resolved r = ctx.resolve(t);
    std::vector<fw::AudioSource*> sources;
    // A target that names one sound source is counted alone, while an object gets the sum over its
    // sources: two sources played once and twice give 3.
    if (auto* s = dynamic_cast<fw::AudioSource*>(r.asComponent())) {
      sources.push_back(s);
    } else if (fw::GameObject* o = r.asObject()) {
      sources = o->getComponents<fw::AudioSource>();
      // Marked as missing, unlike the error below, so that `until` keeps waiting for a source that
      // may still be added.
      if (sources.empty()) throw ResolveError(t.text + ": " + pathOf(*o) + " has no sound source", true);
    } else {
      throw ResolveError(t.text + ": names no object, so it has no sound source", false);
    }
    // Can be dereferenced because requireModule has already refused a game without the sound
    // system.
    const fw::AudioSystem& audio = *ctx.runtime().module<fw::AudioSystem>();
    std::size_t plays = 0;
    // Plays are counted from the mark that `sounds clear` sets, so earlier ones don't show up
    // here.
    for (const auto* s : sources) plays += audio.playCountSince(*s, ctx.soundsMark());
    const std::string got = plays == 0 ? "not played" : "played " + std::to_string(plays) + " times";
    if (times) {
      return {static_cast<std::int64_t>(plays) == *times,
              t.text + " played " + std::to_string(*times) + " times since the last sounds clear", got};
    }
    // One comparison covers both checks: with 0 plays, plays > 0 is false, which fails `played`
    // and fulfils `silent`.
    return {(plays > 0) == wantPlayed,
            t.text + (wantPlayed ? " played" : " silent") + " since the last sounds clear", got};
  };
}

CheckFn parseAnim(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const std::string state = args.word("STATE").text;
  return [t, state](ScenarioContext& ctx) -> CheckResult {
    const auto& animator = componentOn<fw::Animator>(ctx.resolve(t), t, "animator");
    // The check goes by the name that lastPlayed() gives, compared whole; an empty name is
    // reported as "no state".
    const std::string& last = animator.lastPlayed();
    return {last == state, t.text + " playing \"" + state + "\"",
            last.empty() ? "no state" : "\"" + last + "\""};
  };
}

template <class C>
CheckFn parseComponentEnabled(ArgumentReader& args, std::string_view what) {
  const TargetExpr t = args.target();
  const bool want = args.boolean("BOOL");
  // what is copied into a string, so the check doesn't depend on the text behind the caller's view
  // when it runs later.
  return [t, want, what = std::string(what)](ScenarioContext& ctx) -> CheckResult {
    const bool is = componentOn<C>(ctx.resolve(t), t, what).enabled();
    return {is == want, t.text + " " + what + " enabled " + yesNo(want), yesNo(is)};
  };
}

CheckFn parseTexture(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const AssetRef want = readAssetRef(args, "VALUE");
  return [t, want](ScenarioContext& ctx) -> CheckResult {
    bool found = false;
    const fw::Texture* tex = textureOf(ctx.resolve(t), t, found);
    // textureOf is overloaded, so its bare name couldn't be passed as a template argument; the
    // lambda picks the overload that takes a context.
    const bool holds =
        sameAsset(ctx, tex, want, [](ScenarioContext& c, const TargetExpr& v) { return textureOf(c, v); });
    return {holds, t.text + " textured " + want.text, found ? assetName(tex) : "no material"};
  };
}

CheckFn parseColor(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const fw::Color want = readColor(args);
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [t, want, tol](ScenarioContext& ctx) -> CheckResult {
    fw::Material* m = materialOf(ctx, t);
    // No material is a failed check and not an error, so `until` may wait for one to be set.
    if (m == nullptr) return {false, t.text + " coloured " + color(want, tol), "no material"};
    return {near(m->color, want, tol), t.text + " coloured " + color(want, tol), color(m->color, tol)};
  };
}

CheckFn parseOffset(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const double x = args.number("X");
  const double y = args.number("Y");
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [t, x, y, tol](ScenarioContext& ctx) -> CheckResult {
    const std::string expected = t.text + " texture offset " + formatTuple({x, y}, tol);
    fw::Material* m = materialOf(ctx, t);
    if (m == nullptr) return {false, expected, "no material"};
    const fw::Vec2 o = m->mainTextureOffset();
    // The axes are compared as they stand, without wrapping: an offset of 1.25 doesn't match 0.25,
    // though a repeating texture would look the same.
    return {std::fabs(o.x - x) <= tol && std::fabs(o.y - y) <= tol, expected, formatTuple({o.x, o.y}, tol)};
  };
}

CheckFn parseSky(ArgumentReader& args, ParseContext& pc) {
  requireModule<fw::RenderWorld>(args, pc, "expect sky", "the render world");
  const AssetRef want = readAssetRef(args, "VALUE");
  return [want](ScenarioContext& ctx) -> CheckResult {
    // An unset skybox is null here, which is what `sky none` asks for.
    const fw::Material* sky = ctx.runtime().module<fw::RenderWorld>()->renderSettings().skybox.get();
    const bool holds = sameAsset(
        ctx, sky, want,
        [](ScenarioContext& c, const TargetExpr& t) -> const fw::Material* { return materialOf(c, t); });
    return {holds, "sky " + want.text, assetName(sky)};
  };
}

CheckFn parseAmbient(ArgumentReader& args, ParseContext& pc) {
  requireModule<fw::RenderWorld>(args, pc, "expect ambient", "the render world");
  const fw::Color want = readColor(args);
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [want, tol](ScenarioContext& ctx) -> CheckResult {
    const fw::Color is = ctx.runtime().module<fw::RenderWorld>()->renderSettings().ambientLight;
    // Alpha is compared along with the rest, so the scenario has to give the alpha that the
    // settings hold.
    return {near(is, want, tol), "ambient light " + color(want, tol), color(is, tol)};
  };
}

}  // namespace

// An entry's parser takes just the reader and the parse context. Where a shared parser needs more,
// a wanted outcome or a component type, a small lambda fills it in.
void addMediaChecks(std::vector<CheckEntry>& t) {
  t.push_back({"played", "played TARGET [N]",
               [](ArgumentReader& a, ParseContext& pc) { return parseSound(a, pc, true); }});
  t.push_back({"silent", "silent TARGET",
               [](ArgumentReader& a, ParseContext& pc) { return parseSound(a, pc, false); }});
  t.push_back({"anim", "anim TARGET STATE", parseAnim});
  t.push_back({"camera", "camera TARGET BOOL", [](ArgumentReader& a, ParseContext&) {
                 return parseComponentEnabled<fw::Camera>(a, "camera");
               }});
  t.push_back({"light", "light TARGET BOOL", [](ArgumentReader& a, ParseContext&) {
                 return parseComponentEnabled<fw::Light>(a, "light");
               }});
  t.push_back({"texture", "texture TARGET NAME|TARGET|none", parseTexture});
  t.push_back({"color", "color TARGET R G B A [~TOL]", parseColor});
  t.push_back({"offset", "offset TARGET X Y [~TOL]", parseOffset});
  t.push_back({"sky", "sky NAME|TARGET|none", parseSky});
  t.push_back({"ambient", "ambient R G B A [~TOL]", parseAmbient});
}

}  // namespace fareway::scenario
