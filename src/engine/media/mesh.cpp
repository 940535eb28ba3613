/*
 * Builds basic solids and road strips, and works out which triangles and bounds a mesh has. The
 * builders fill the vertices, add index triples wound so that the front faces out, and measure the
 * bounds last, because bounds are stored and do not follow later edits. A part instead reads a
 * range of its whole's indices each time it is asked.
 */
#include "engine/media/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

namespace {

// Longest mitre, in half widths: 1 / cosine passes 4 once the line turns by more than about 151
// degrees.
constexpr float kMaxMitre = 4.0f;

// Adds the two triangles of a quad whose corners run bottom-left,
// bottom-right, top-right, top-left as seen from its front.
void addQuad(std::vector<std::uint32_t>& indices, std::uint32_t bl, std::uint32_t br, std::uint32_t tr,
             std::uint32_t tl) {
  // Both triangles wind so that up x right, the cross product of their edges, points out of the
  // front; the reverse order would turn the quad's back to the viewer.
  indices.insert(indices.end(), {bl, tl, tr, bl, tr, br});
}

// Drops the climb and returns a unit vector on XZ. A purely vertical step has no flat direction,
// so it gets +Z instead of a division by zero.
Vec3 flatDirection(const Vec3& from, const Vec3& to) {
  Vec3 d(to.x - from.x, 0.0f, to.z - from.z);
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : Vec3(0.0f, 0.0f, 1.0f);
}

// Right of a flat direction of travel (+Z forward gives +X).
Vec3 rightOf(const Vec3& forward) { return Vec3(forward.z, 0.0f, -forward.x); }

}  // namespace

void Bounds::encapsulate(const Vec3& p) {
  // The first point sets both corners; merging it with the default zeros would pull the origin
  // into the box.
  if (!valid) {
    min = max = p;
    valid = true;
    return;
  }
  min = glm::min(min, p);
  max = glm::max(max, p);
}

bool Bounds::contains(const Vec3& p, float tolerance) const {
  return valid && p.x >= min.x - tolerance && p.y >= min.y - tolerance && p.z >= min.z - tolerance &&
         p.x <= max.x + tolerance && p.y <= max.y + tolerance && p.z <= max.z + tolerance;
}

void Mesh::recalculateBounds() {
  bounds_ = Bounds{};
  for (const Vertex& v : vertices) bounds_.encapsulate(v.position);
  if (whole() != nullptr) {
    // Goes through the part's indices, not all of the whole's vertices, so only corners its
    // triangles use count. An index past the end of the vertices makes at() throw
    // std::out_of_range.
    for (std::uint32_t i : drawnIndices()) bounds_.encapsulate(drawnVertices().at(i).position);
  }
}

std::span<const std::uint32_t> Mesh::drawnIndices() const {
  const Mesh* w = whole();
  if (w == nullptr) return indices;
  // Clamped to what the whole holds now: with 30 indices, a part of 12 from 24 gives 6, and one
  // from 40 gives none. Clamping first also keeps the subtraction below from wrapping around.
  const std::size_t first = std::min(firstIndex_, w->indices.size());
  return std::span<const std::uint32_t>(w->indices).subspan(first, std::min(partIndexCount_, w->indices.size() - first));
}

// Fill the whole's vertices and indices before this call, because the bounds are taken from them
// here.
std::unique_ptr<Mesh> Mesh::part(std::string name, Mesh& whole, std::size_t firstIndex, std::size_t indexCount) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  mesh->whole_.reset(&whole);
  mesh->firstIndex_ = firstIndex;
  mesh->partIndexCount_ = indexCount;
  mesh->recalculateBounds();
  return mesh;
}

std::unique_ptr<Mesh> Mesh::box(std::string name, const Vec3& size) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const Vec3 h = size * 0.5f;
  // Each face by its normal and the up direction on it as seen from its front.
  const Vec3 faces[6][2] = {
      {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
  };
  for (const auto& face : faces) {
    const Vec3 n = face[0];
    const Vec3 up = face[1];
    const Vec3 right = glm::cross(n, up);  // right as seen from the front, in this left-handed space
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // n, right and up lie on different axes, so the sum is a corner of the cube from -1 to 1,
      // and h scales it per axis: size (2, 4, 6) puts the first corner at (-1, -2, -3).
      const Vec3 p = (n + right * c[0] + up * c[1]) * h;
      // v = 0 is the top row of a texture.
      mesh->vertices.push_back({p, n, Vec2((c[0] + 1.0f) * 0.5f, (1.0f - c[1]) * 0.5f)});
    }
    addQuad(mesh->indices, base, base + 1, base + 2, base + 3);
  }
  mesh->recalculateBounds();
  return mesh;
}

std::unique_ptr<Mesh> Mesh::cylinder(std::string name, float radius, float height, int segments) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const int s = std::max(segments, 3);
  const float top = height * 0.5f;
  auto ring = [&](int i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(s);
    return Vec3(std::cos(a), 0.0f, std::sin(a));
  };
  // Side: a column of two vertices per step, the seam doubled for the texture.
  for (int i = 0; i <= s; ++i) {
    const Vec3 n = ring(i);
    const float u = static_cast<float>(i) / static_cast<float>(s);
    mesh->vertices.push_back({n * radius + Vec3(0, -top, 0), n, Vec2(u, 1.0f)});
    mesh->vertices.push_back({n * radius + Vec3(0, top, 0), n, Vec2(u, 0.0f)});
  }
  for (int i = 0; i < s; ++i) {
    // b is the bottom of column i and b + 1 its top; b + 2 and b + 3 are the next column, which
    // the doubled seam provides for the last step too.
    const auto b = static_cast<std::uint32_t>(2 * i);
    addQuad(mesh->indices, b, b + 2, b + 3, b + 1);
  }
  // Caps: a centre and a ring each, fanned.
  for (int side = 0; side < 2; ++side) {
    const float y = side == 0 ? top : -top;
    const Vec3 n(0.0f, side == 0 ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<std::uint32_t>(mesh->vertices.size());
    mesh->vertices.push_back({Vec3(0, y, 0), n, Vec2(0.5f, 0.5f)});
    for (int i = 0; i < s; ++i) {
      const Vec3 d = ring(i);
      mesh->vertices.push_back({d * radius + Vec3(0, y, 0), n, Vec2(0.5f + d.x * 0.5f, 0.5f - d.z * 0.5f)});
    }
    for (int i = 0; i < s; ++i) {
      const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
      const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % s);
      // Angles run from +X towards +Z, so centre, b, a faces up and the bottom cap needs the
      // opposite order.
      if (side == 0) {
        mesh->indices.insert(mesh->indices.end(), {centre, b, a});
      } else {
        mesh->indices.insert(mesh->indices.end(), {centre, a, b});
      }
    }
  }
  mesh->recalculateBounds();
  return mesh;
}

std::unique_ptr<Mesh> Mesh::sphere(std::string name, float radius, int segments, int rings) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const int s = std::max(segments, 3);
  const int r = std::max(rings, 2);
  for (int j = 0; j <= r; ++j) {
    // Row 0 is the top pole and row r the bottom one. Each row has s + 1 vertices, the last in the
    // place of the first but with u = 1.
    const float phi = std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(r);
    for (int i = 0; i <= s; ++i) {
      const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(s);
      const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      mesh->vertices.push_back(
          {n * radius, n, Vec2(static_cast<float>(i) / static_cast<float>(s), static_cast<float>(j) / static_cast<float>(r))});
    }
  }
  const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (s + 1) + i); };
  for (int j = 0; j < r; ++j) {
    for (int i = 0; i < s; ++i) {
      const std::uint32_t bl = at(i, j + 1), br = at(i + 1, j + 1), tr = at(i + 1, j), tl = at(i, j);
      // The triangles that would have two corners on a pole are left out.
      if (j != 0) mesh->indices.insert(mesh->indices.end(), {bl, tl, tr});
      if (j != r - 1) mesh->indices.insert(mesh->indices.end(), {bl, tr, br});
    }
  }
  mesh->recalculateBounds();
  return mesh;
}

std::unique_ptr<Mesh> Mesh::plane(std::string name, float width, float depth, int subdivisions, float uvRepeat) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  const int n = std::max(subdivisions, 1);
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float fx = static_cast<float>(i) / static_cast<float>(n);
      const float fz = static_cast<float>(j) / static_cast<float>(n);
      mesh->vertices.push_back({Vec3((fx - 0.5f) * width, 0.0f, (fz - 0.5f) * depth), Vec3(0, 1, 0),
                                Vec2(fx * uvRepeat, (1.0f - fz) * uvRepeat)});
    }
  }
  const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) addQuad(mesh->indices, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
  }
  mesh->recalculateBounds();
  return mesh;
}

std::unique_ptr<Mesh> Mesh::roadStrip(std::string name, const std::vector<Vec3>& points, float width,
                                      float metresPerRepeat) {
  auto mesh = std::make_unique<Mesh>(std::move(name));
  std::vector<Vec3> line;
  for (const Vec3& p : points) {
    // Compares with the last point kept, not the last one read, so tiny steps add up until they
    // count.
    if (line.empty() || glm::length(p - line.back()) > 1e-5f) line.push_back(p);
  }
  if (line.size() < 2) return mesh;
  const float half = width * 0.5f;
  const float repeat = metresPerRepeat > 0.0f ? metresPerRepeat : 1.0f;
  float along = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // The first point has no way in and the last no way out; each uses its one segment for both,
    // which cuts the ends square.
    const Vec3 in = i > 0 ? flatDirection(line[i - 1], line[i]) : flatDirection(line[0], line[1]);
    const Vec3 out = i + 1 < line.size() ? flatDirection(line[i], line[i + 1]) : in;
    Vec3 forward = in + out;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : in;  // a full reversal keeps the way in
    const Vec3 right = rightOf(forward);
    // Mitre: stretch the offset so that both neighbouring segments keep the full width.
    const float cosine = glm::dot(right, rightOf(in));
    // cosine is that of half the turn. A 90 degree bend gives 0.707 and a stretch of 1.41, so a
    // strip 8 wide is offset by 5.66 instead of 4.
    const float stretch = std::min(cosine > 1e-4f ? 1.0f / cosine : kMaxMitre, kMaxMitre);
    const Vec3 offset = right * (half * stretch);
    // The surface tilts with the climb of the line.
    const Vec3 tangent = i + 1 < line.size() ? line[i + 1] - line[i] : line[i] - line[i - 1];
    // right belongs to the averaged direction, not to this tangent, so at a bend the product is
    // shorter than 1 and has to be normalised again.
    Vec3 normal = glm::cross(glm::normalize(tangent), right);
    normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : Vec3(0, 1, 0);
    // Measured with the climb: a step of 3 across and 4 up adds 5, or 0.5 to v at 10 metres per
    // repeat.
    if (i > 0) along += glm::length(line[i] - line[i - 1]);
    const float v = along / repeat;
    mesh->vertices.push_back({line[i] - offset, normal, Vec2(0.0f, v)});
    mesh->vertices.push_back({line[i] + offset, normal, Vec2(1.0f, v)});
  }
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const auto l0 = static_cast<std::uint32_t>(2 * i), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    mesh->indices.insert(mesh->indices.end(), {l0, l1, r0, r0, l1, r1});
  }
  mesh->recalculateBounds();
  return mesh;
}

}  // namespace fw
