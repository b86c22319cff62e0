#pragma once

// Internal to the SDL layer: includes SDL.

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/sdl/picture_textures.h"

namespace platform {

// Textures made from a picture's own texture, so that what is drawn every frame is a plain
// copy: a small picture turned by one of a few angle steps (a spinning coin), a nine-patch
// composed at the size a panel rests at. Each is kept while its picture lives and its
// source texture is the one it was made from; past a budget of bytes the least recently
// used go first.
class DerivedTextures {
 public:
  // What the texture was made as, besides its picture: the kind and a few numbers that fix
  // it (a size, an angle step, the borders of a nine-patch).
  struct Key {
    const PictureTextures* picture = nullptr;
    SDL_Texture* source = nullptr;
    int kind = 0;
    std::array<int, 7> values{};
    bool operator==(const Key&) const = default;
  };
  // A texture and where it goes relative to the top-left pixel of what it was made for.
  struct Made {
    PictureTexture texture;
    int dx = 0, dy = 0;
  };

  static constexpr size_t kMaxBytes = size_t(6) << 20;

  explicit DerivedTextures(size_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}
  DerivedTextures(const DerivedTextures&) = delete;
  DerivedTextures& operator=(const DerivedTextures&) = delete;
  ~DerivedTextures();

  // The texture kept under `key`, marked as used; null when there is none or its picture
  // has gone since.
  const Made* find(const Key& key, const std::shared_ptr<PictureTextures>& owner);
  // Keeps `made` under `key` for as long as `owner` lives, dropping the least recently used
  // (and those whose picture has gone) to stay within the budget.
  const Made& keep(const Key& key, const std::shared_ptr<PictureTextures>& owner, Made made);
  // Textures whose picture has gone are freed.
  void dropOrphans();
  void clear();

  size_t bytes() const { return bytes_; }
  size_t size() const { return kept_.size(); }

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Kept {
    Made made;
    std::weak_ptr<PictureTextures> owner;
    uint64_t used;
  };
  void erase(std::unordered_map<Key, Kept, KeyHash>::iterator it);

  std::unordered_map<Key, Kept, KeyHash> kept_;
  size_t maxBytes_;
  size_t bytes_ = 0;
  uint64_t tick_ = 0;
};

}  // namespace platform
