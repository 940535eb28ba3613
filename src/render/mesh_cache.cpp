/*
 * Keeps GL buffers for whole meshes, keyed by the mesh's address. get() finds or makes the entry
 * and calls upload() when the mesh is new or its stored counts or bounds differ. A part goes
 * through getPart(), which borrows the whole's vertex array and adds its own index range. sweep()
 * drops what belongs to meshes that are gone. The GL context must be current for all of this, the
 * destructor included.
 */
#include "render/mesh_cache.hpp"

#include <cstddef>

namespace fw {

namespace {

bool sameBounds(const Bounds& a, const Bounds& b) { return a.valid == b.valid && a.min == b.min && a.max == b.max; }

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) release(entry);
}

void MeshCache::release(Entry& entry) {
  glDeleteVertexArrays(1, &entry.gpu.vao);
  glDeleteBuffers(1, &entry.vbo);
  glDeleteBuffers(1, &entry.ebo);
}

void MeshCache::upload(const Mesh& mesh, Entry& entry) {
  ++uploads_;
  if (entry.gpu.vao == 0) {
    glGenVertexArrays(1, &entry.gpu.vao);
    glGenBuffers(1, &entry.vbo);
    glGenBuffers(1, &entry.ebo);
    glBindVertexArray(entry.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ebo);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  } else {
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so the
    // vertex buffer has to be bound again before glBufferData.
    glBindVertexArray(entry.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  entry.gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
  entry.vertices = mesh.vertices.size();
  entry.indices = mesh.indices.size();
  entry.bounds = mesh.bounds();
}

const MeshCache::Gpu* MeshCache::getPart(const Mesh& part, const Mesh& whole) {
  const Gpu* wholeGpu = get(whole);
  // The part's range has to fit the indices uploaded for the whole: one that starts at 30 with 12
  // indices needs at least 42 there.
  if (wholeGpu == nullptr || part.partIndexCount() < 3 ||
      part.firstIndex() + part.partIndexCount() > static_cast<std::size_t>(wholeGpu->indexCount)) {
    return nullptr;
  }
  Part& entry = parts_[&part];
  if (entry.source.get() != &part) entry.source.reset(const_cast<Mesh*>(&part));
  entry.gpu = {wholeGpu->vao, static_cast<GLsizei>(part.partIndexCount()), part.firstIndex()};
  return &entry.gpu;
}

const MeshCache::Gpu* MeshCache::get(const Mesh& mesh) {
  if (const Mesh* whole = mesh.whole()) return getPart(mesh, *whole);
  if (mesh.indices.size() < 3 || mesh.vertices.empty()) return nullptr;
  auto it = entries_.find(&mesh);
  // An address can be used again: an entry found under it whose source is not this mesh was left
  // by an earlier one, so its buffers go first.
  if (it != entries_.end() && it->second.source.get() != &mesh) {
    release(it->second);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    Entry entry;
    entry.source.reset(const_cast<Mesh*>(&mesh));
    upload(mesh, entry);
    // The copy in the map takes over the GL names, as Entry has no destructor that would delete
    // them. Map nodes stay put when others are added, so the pointer holds until this entry is
    // erased.
    return &entries_.emplace(&mesh, entry).first->second.gpu;
  }
  Entry& entry = it->second;
  if (entry.vertices != mesh.vertices.size() || entry.indices != mesh.indices.size() ||
      !sameBounds(entry.bounds, mesh.bounds())) {
    upload(mesh, entry);
  }
  return &entry.gpu;
}

void MeshCache::sweep() {
  // Parts own no GL objects, so erasing them is enough.
  std::erase_if(parts_, [](const auto& p) { return !p.second.source; });
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.source) {
      release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace fw
