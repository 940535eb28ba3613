// The pictures of the bus models: one livery per bus number and one atlas of
// small parts that every model draws with a single material.
#include "content/world/bus_paint.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/world/bus_model.hpp"
#include "content/world/pixel_text.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/material.hpp"
#include "engine/media/texture.hpp"

namespace fareway {

namespace bus_paint {

namespace {

constexpr int kAtlasWidth = 128;  // pixels
constexpr int kAtlasHeight = 64;
constexpr int kCell = 16;        // pixels of a flat colour's cell
constexpr int kSignRow = 16;     // first row of the first body's sign; the second's follows
constexpr int kPictureRow = 48;  // the doorway and the leaf, side by side
constexpr int kPictureWidth = 32;

Region pixels(int x, int y, int w, int h) {
  return {{static_cast<float>(x) / kAtlasWidth, static_cast<float>(y) / kAtlasHeight},
          {static_cast<float>(x + w) / kAtlasWidth, static_cast<float>(y + h) / kAtlasHeight}};
}

}  // namespace

Region region(Part part) { return pixels(static_cast<int>(part) * kCell, 0, kCell, kCell); }
Region signRegion(int body) { return pixels(0, kSignRow + kCell * body, kAtlasWidth, kCell); }
Region doorwayRegion() { return pixels(0, kPictureRow, kPictureWidth, kCell); }
Region leafRegion() { return pixels(kPictureWidth, kPictureRow, kPictureWidth, kCell); }

}  // namespace bus_paint

namespace {

using bus_paint::Part;

constexpr int kLiverySize = 256;  // pixels
constexpr int kSideRows = 192;    // rows of the side picture (kLiverySide)
constexpr fw::Color kWindow{0.09f, 0.13f, 0.17f, 1.0f};
constexpr fw::Color kWindowSheen{0.20f, 0.27f, 0.33f, 1.0f};
constexpr fw::Color kSeal{0.04f, 0.04f, 0.05f, 1.0f};
constexpr fw::Color kSignInk{1.0f, 0.66f, 0.12f, 1.0f};
const char* const kSignText[bus_model::kBodies] = {"12 CENTRE", "X1 EXPRESS"};
const char* const kFleetName = "FAREWAY";

struct Livery {
  fw::Color body;
  fw::Color stripe;
};
// Bus n at n - 1.
constexpr std::array<Livery, 4> kLiveries{{
    {{0.95f, 0.75f, 0.10f, 1.0f}, {0.10f, 0.10f, 0.10f, 1.0f}},
    {{0.15f, 0.45f, 0.80f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}},
    {{0.85f, 0.20f, 0.15f, 1.0f}, {0.95f, 0.85f, 0.30f, 1.0f}},
    {{0.20f, 0.62f, 0.35f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}},
}};

// The side picture's row for a height above the road on that body.
int rowOf(const bus_model::BodySpec& shape, float y) {
  const float share = (shape.shellTop - y) / (shape.shellTop - bus_frame::kBodyBottom);
  return static_cast<int>(std::lround(share * kSideRows));
}

std::unique_ptr<fw::Texture> livery(const std::string& name, int bus) {
  const Livery& colours = kLiveries[static_cast<std::size_t>(bus - 1)];
  const bus_model::BodySpec& shape = bus_model::body(bus_model::bodyOf(bus));
  const bool coach = shape.coach;
  auto t = fw::Texture::solid(name, kLiverySize, kLiverySize, colours.body);
  t->wrap = fw::TextureWrap::Clamp;
  // The side as seen from the bus's right: x runs from the back (0) to the front.
  auto column = [](float share) { return static_cast<int>(std::lround(share * kLiverySize)); };

  // The window row: dark glass with the sky's sheen on its upper part and a
  // seal round it; the city bus shows its pillars in the body colour, the
  // coach has flush glazing with dark pillars.
  const int top = rowOf(shape, shape.windowsTop);
  const int bottom = rowOf(shape, shape.windowsBottom);
  t->fillRect(0, top - 2, kLiverySize, bottom - top + 4, kSeal);
  t->fillRect(0, top, kLiverySize, bottom - top, kWindow);
  t->fillRect(0, top + 2, kLiverySize, (bottom - top) / 4, kWindowSheen);
  const int pitch = coach ? 36 : 28;
  for (int x = 4; x < kLiverySize; x += pitch)
    t->fillRect(x, top - 2, 4, bottom - top + 4, coach ? kSeal : colours.body);

  // Under the windows: a stripe on the city bus, a broad sweep and a pinstripe on the coach.
  const int band = bottom + 8;
  t->fillRect(0, band, kLiverySize, coach ? 14 : 10, colours.stripe);
  if (coach) t->fillRect(0, band + 20, kLiverySize, 3, colours.stripe);

  // The fleet's name and the bus's number on the lower panel, clear of both wheel arches.
  const int lettering = band + (coach ? 30 : 22);
  const int nameAt = column(0.36f);
  pixel_text::paint(*t, nameAt, lettering, kFleetName, 2, 3, colours.stripe);
  pixel_text::paint(*t, nameAt + pixel_text::width(kFleetName, 2) + 14, lettering - 6, std::to_string(bus), 3,
                    5, colours.stripe);
  if (coach) {
    // Luggage lockers between the axles.
    const int lockTop = lettering + 34;
    const int lockBottom = kSideRows - 10;
    for (float share : {0.34f, 0.47f, 0.6f, 0.73f})
      t->fillRect(column(share), lockTop, 2, lockBottom - lockTop, kSeal);
    t->fillRect(column(0.34f), lockTop, column(0.73f) - column(0.34f) + 2, 2, kSeal);
  }
  // The skirt along the bottom edge.
  t->fillRect(0, kSideRows - 6, kLiverySize, 6, kSeal);
  return t;
}

std::unique_ptr<fw::Texture> atlas() {
  using bus_paint::kPictureWidth;
  auto t = std::make_unique<fw::Texture>("BusPartsAtlas", bus_paint::kAtlasWidth, bus_paint::kAtlasHeight,
                                         fw::Color{0.0f, 0.0f, 0.0f, 1.0f});
  t->wrap = fw::TextureWrap::Clamp;
  const std::array<fw::Color, 8> cells{{
      {0.07f, 0.07f, 0.07f, 1.0f},  // Rubber
      {0.17f, 0.18f, 0.20f, 1.0f},  // Trim
      {0.72f, 0.74f, 0.78f, 1.0f},  // Metal
      {1.00f, 0.97f, 0.86f, 1.0f},  // Headlamp
      {0.85f, 0.06f, 0.05f, 1.0f},  // Taillamp
      {1.00f, 0.58f, 0.08f, 1.0f},  // Indicator
      {0.13f, 0.18f, 0.23f, 1.0f},  // Glass
      {0.02f, 0.02f, 0.02f, 1.0f},  // Black
  }};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    t->fillRect(static_cast<int>(i) * bus_paint::kCell, 0, bus_paint::kCell, bus_paint::kCell, cells[i]);
  }
  for (int body = 0; body < bus_model::kBodies; ++body) {
    const int row = bus_paint::kSignRow + bus_paint::kCell * body;
    t->fillRect(0, row, bus_paint::kAtlasWidth, bus_paint::kCell, {0.03f, 0.03f, 0.03f, 1.0f});
    pixel_text::paintCentred(*t, bus_paint::kAtlasWidth / 2, row + bus_paint::kCell / 2, kSignText[body], 2,
                             2, kSignInk);
  }
  // The doorway: the dark inside, a lit ceiling, handrails and yellow step edges.
  const int y = bus_paint::kPictureRow;
  t->fillRect(0, y, kPictureWidth, bus_paint::kCell, {0.05f, 0.05f, 0.06f, 1.0f});
  t->fillRect(0, y, kPictureWidth, 1, {0.55f, 0.55f, 0.50f, 1.0f});
  for (int x : {4, 27}) t->fillRect(x, y + 2, 1, 10, {0.70f, 0.72f, 0.75f, 1.0f});
  for (int row : {12, 15}) t->fillRect(0, y + row, kPictureWidth, 1, {0.95f, 0.80f, 0.10f, 1.0f});
  // A leaf: dark frame, glass with a sheen, a rail across the middle.
  const int x = kPictureWidth;
  t->fillRect(x, y, kPictureWidth, bus_paint::kCell, {0.20f, 0.21f, 0.23f, 1.0f});
  t->fillRect(x + 3, y + 1, kPictureWidth - 6, bus_paint::kCell - 2, {0.30f, 0.40f, 0.47f, 1.0f});
  t->fillRect(x + 3, y + 1, kPictureWidth - 6, 3, {0.52f, 0.62f, 0.68f, 1.0f});
  t->fillRect(x + 3, y + 8, kPictureWidth - 6, 1, {0.20f, 0.21f, 0.23f, 1.0f});
  return t;
}

}  // namespace

bus_model::Paint bus_model::paint(fw::AssetLibrary& lib) {
  Paint p;
  fw::Texture& parts = lib.findOrAdd<fw::Texture>("BusPartsAtlas", atlas);
  p.parts = &lib.findOrAdd<fw::Material>("BusParts", [&parts] {
    auto m =
        std::make_unique<fw::Material>("BusParts", fw::ShaderKind::Lit, fw::Color{1.0f, 1.0f, 1.0f, 1.0f});
    m->setMainTexture(&parts);
    return m;
  });
  for (int bus = 1; bus <= 4; ++bus) {
    const std::string name = "BusLivery" + std::to_string(bus);
    p.liveries[static_cast<std::size_t>(bus - 1)] =
        &lib.findOrAdd<fw::Texture>(name, [&name, bus] { return livery(name, bus); });
  }
  return p;
}

}  // namespace fareway
