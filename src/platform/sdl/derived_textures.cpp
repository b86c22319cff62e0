/*
 * Caches derived textures by key and owns them, destroying each SDL texture when its entry goes. A
 * use counter orders entries for eviction, and a running byte total is compared with the budget
 * before each insertion.
 */
#include "platform/sdl/derived_textures.h"

#include <algorithm>
#include <functional>

namespace platform {

namespace {
// Counts four bytes per pixel: 64 by 64 costs 16384. A null texture costs nothing.
size_t bytesOf(const PictureTexture& t) { return t.texture ? size_t(t.width) * size_t(t.height) * 4 : 0; }
}  // namespace

size_t DerivedTextures::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.picture) ^ (std::hash<const void*>()(k.source) << 1) ^ (size_t(k.kind) << 7);
  for (int v : k.values) h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

DerivedTextures::~DerivedTextures() { clear(); }

// The pointer stays valid until its entry is erased, which a later keep() may do.
const DerivedTextures::Made* DerivedTextures::find(const Key& key, const std::shared_ptr<PictureTextures>& owner) {
  auto it = kept_.find(key);
  if (it == kept_.end()) return nullptr;
  // Same address, another picture: the one it was made for has gone.
  if (it->second.owner.lock() != owner) {
    erase(it);
    return nullptr;
  }
  it->second.used = ++tick_;
  return &it->second.made;
}

const DerivedTextures::Made& DerivedTextures::keep(const Key& key, const std::shared_ptr<PictureTextures>& owner,
                                                   Made made) {
  // Replacing an entry first releases its old texture and bytes.
  if (auto it = kept_.find(key); it != kept_.end()) erase(it);
  const size_t adding = bytesOf(made.texture);
  if (bytes_ + adding > maxBytes_) dropOrphans();
  // Room is made before inserting, so the new texture is never the one evicted. One larger than
  // the whole budget empties the cache and is still kept.
  while (!kept_.empty() && bytes_ + adding > maxBytes_) {
    auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                   [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    erase(oldest);
  }
  bytes_ += adding;
  auto [it, inserted] = kept_.emplace(key, Kept{made, owner, ++tick_});
  return it->second.made;
}

void DerivedTextures::dropOrphans() {
  for (auto it = kept_.begin(); it != kept_.end();) {
    // Taken before the erase, which invalidates only the erased entry's iterator.
    auto next = std::next(it);
    if (it->second.owner.expired()) erase(it);
    it = next;
  }
}

void DerivedTextures::clear() {
  for (auto& [key, kept] : kept_)
    if (kept.made.texture.texture) SDL_DestroyTexture(kept.made.texture.texture);
  kept_.clear();
  bytes_ = 0;
}

void DerivedTextures::erase(std::unordered_map<Key, Kept, KeyHash>::iterator it) {
  // The size must be subtracted while the entry still exists.
  bytes_ -= bytesOf(it->second.made.texture);
  if (it->second.made.texture.texture) SDL_DestroyTexture(it->second.made.texture.texture);
  kept_.erase(it);
}

}  // namespace platform
