#include "content/gameplay/town_layout.hpp"

#include <algorithm>
#include <cstdint>

namespace fareway::town {

namespace {

constexpr float kDash = 3.0f;              // metres of a centre-line dash
constexpr float kDashGap = 6.0f;           // metres between dashes
constexpr float kLineWidth = 0.18f;        // metres
constexpr float kEdgeLine = 6.4f;          // metres from the centre line to the edge line
constexpr float kCountryTreeStep = 45.0f;  // metres between trees along the country roads
constexpr int kTreesPerStretch = 6;        // tree spots along a country road that make one piece
constexpr float kTreeSetback = 2.6f;       // metres from the kerb to a trunk on the pavement
// Metres from a block's corner kerb to the nearest trunk on the pavement.
constexpr float kCornerClear = 18.0f;
// Metres along each building line from a block's corner that no building
// stands on, so the corner is an open square of pavement.
constexpr float kCornerSquare = 8.0f;

// A small, fixed pseudo-random sequence, so the town looks the same on every run.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ % 10000u) / 10000.0f;
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  std::uint32_t state_;
};

int stretchPiece(int road, int stretch, int stretchesPerRoad) {
  return kBlocks + road * stretchesPerRoad + stretch;
}

}  // namespace

int blockAt(fw::Vec2 p) {
  auto cell = [](float v) {
    return std::clamp(static_cast<int>(std::floor((v + kGridHalf) / kSpacing)), 0, kBlocksAcross - 1);
  };
  return cell(p.x) * kBlocksAcross + cell(p.y);
}

fw::Vec2 blockCentre(int block) {
  auto centre = [](int cell) { return -kGridHalf + kSpacing * (static_cast<float>(cell) + 0.5f); };
  return {centre(block / kBlocksAcross), centre(block % kBlocksAcross)};
}

std::string pieceName(int piece) {
  if (piece < kBlocks) return "Block" + std::to_string(piece + 1);
  return "CountryRoad" + std::to_string(piece - kBlocks + 1);
}

std::vector<Building> buildings(float inner) {
  std::vector<Building> list;
  for (int f = 0; f < 4; ++f) {
    Dice dice(static_cast<std::uint32_t>(17 + f));
    int index = 0;
    forEachBlock([&](fw::Vec2 c, bool built, int block) {
      const float setback = inner - kSidewalk;  // the buildings' fronts
      for (int side = 0; side < 4; ++side) {
        const float yaw = 90.0f * static_cast<float>(side);
        const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
        const fw::Vec2 along{out.y, -out.x};
        const int count = built ? 3 : 1;
        for (int k = 0; k < count; ++k, ++index) {
          if (index % 4 != f) continue;
          // Three buildings wall to wall fill what the corner squares leave
          // of the side: a bus leaning on the frontage meets no end of one.
          const float pitch = (2.0f * setback - 2.0f * kCornerSquare) / 3.0f;
          const float width = built ? pitch : 12.0f;
          const float depth = built ? dice.range(14.0f, 20.0f) : 10.0f;
          const float height = built ? dice.range(9.0f, 33.0f) : 6.0f;
          const float slot = built ? (static_cast<float>(k) - 1.0f) * pitch : 10.0f;
          if (!built && (side % 2) == 1) continue;
          const fw::Vec2 at = c + out * (setback - depth * 0.5f) + along * slot;
          list.push_back({block, f, ground(at), {width, height, depth}, yaw});
        }
      }
    });
  }
  return list;
}

std::vector<Tree> trees(float inner) {
  std::vector<Tree> list;
  Dice dice(5);
  forEachBlock([&](fw::Vec2 c, bool built, int block) {
    const int count = built ? 4 : 14;
    for (int i = 0; i < count; ++i) {
      if (built) {
        const float yaw = 90.0f * static_cast<float>(i);
        const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
        // Back from the kerb and well short of the corner: a 12 m bus cuts
        // over the corner's pavement as it turns, and a tree there stopped
        // it dead (the stops' shelters and signs stand nearer the middle).
        list.push_back({block,
                        c + out * (inner - kTreeSetback) + fw::Vec2(out.y, -out.x) * (inner - kCornerClear),
                        5.0f});
      } else {
        // Rolled in the order that has always laid out these clumps: height, then z, then x.
        const float height = dice.range(5, 9);
        const float z = dice.range(-inner + 4, inner - 4);
        const float x = dice.range(-inner + 4, inner - 4);
        list.push_back({block, c + fw::Vec2(x, z), height});
      }
    }
  });
  const float first = kGridHalf + 30.0f;
  const int spots = static_cast<int>(std::ceil((kCountryRoadReach - first) / kCountryTreeStep));
  const int stretches = (spots + kTreesPerStretch - 1) / kTreesPerStretch;
  int spot = 0;
  for (float s = first; s < kCountryRoadReach; s += kCountryTreeStep, ++spot) {
    const int stretch = spot / kTreesPerStretch;
    for (float side : {-14.0f, 14.0f}) {
      list.push_back({stretchPiece(0, stretch, stretches), {side, s}, 7.0f});
      list.push_back({stretchPiece(1, stretch, stretches), {side, -s}, 7.0f});
      list.push_back({stretchPiece(2, stretch, stretches), {s, side}, 7.0f});
      list.push_back({stretchPiece(3, stretch, stretches), {-s, side}, 7.0f});
    }
  }
  return list;
}

std::vector<Marking> markings() {
  std::vector<Marking> list;
  const float y = kRoadY + 0.01f;
  const float clear = kRoadHalfWidth + 1.0f;  // no lines across a crossing
  forEachStreet([&](bool alongX, float v) {
    for (float a = -kGridHalf; a < kGridHalf - 1.0f; a += kSpacing) {
      const float from = a + clear;
      const float to = a + kSpacing - clear;
      auto place = [&](float along, float across) {
        return alongX ? fw::Vec3(along, y, v + across) : fw::Vec3(v + across, y, along);
      };
      const fw::Vec3 beside = place((from + to) * 0.5f, -kSpacing * 0.5f);
      const int piece = blockAt({beside.x, beside.z});
      const float yaw = alongX ? 90.0f : 0.0f;
      for (float s = from; s + kDash <= to; s += kDash + kDashGap) {
        list.push_back({piece, true, place(s + kDash * 0.5f, 0.0f), {kLineWidth, kDash}, yaw});
      }
      for (float side : {-kEdgeLine, kEdgeLine}) {
        list.push_back({piece, false, place((from + to) * 0.5f, side), {kLineWidth, to - from}, yaw});
      }
    }
  });
  return list;
}

}  // namespace fareway::town
