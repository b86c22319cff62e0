#include "platform/sdl/frame_damage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace platform {

PixelBox unite(PixelBox a, PixelBox b) {
  if (isEmpty(a)) return b;
  if (isEmpty(b)) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelBox intersect(PixelBox a, PixelBox b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

bool sameBox(PixelBox a, PixelBox b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// A command that leaves every pixel as it was, wherever it is.
bool drawsNothing(const DrawCommand& c) {
  switch (c.kind) {
    case DrawCommand::Kind::Picture:
      return !c.picture || c.color.a <= 0 || c.fillAmount <= 0 || c.rect.w <= 0 || c.rect.h <= 0;
    case DrawCommand::Kind::Solid:
      return c.color.a <= 0 || c.rect.w <= 0 || c.rect.h <= 0;
    case DrawCommand::Kind::Text:
      return std::none_of(c.runs.begin(), c.runs.end(), [](const TextRun& r) { return r.color.a > 0 && !r.text.empty(); });
    case DrawCommand::Kind::Line:
      return c.color.a <= 0 || c.points.size() < 2;
    default:
      return true;
  }
}

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }

// Equal commands hash equal; the fields that move from frame to frame are all in it.
uint64_t hashOf(const DrawCommand& c) {
  uint64_t h = uint64_t(c.kind);
  for (float f : {c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.rotation, c.color.r, c.color.g, c.color.b, c.color.a,
                  c.fillAmount})
    h = mix(h, bitsOf(f));
  h = mix(h, uint64_t(reinterpret_cast<uintptr_t>(c.picture.get())));
  for (const TextRun& r : c.runs) h = mix(h, std::hash<std::string_view>()(r.text));
  for (Vec2 p : c.points) h = mix(mix(h, bitsOf(p.x)), bitsOf(p.y));
  return h;
}

struct Item {
  const DrawCommand* command;
  PixelBox clip;
  uint64_t hash;
  bool matched = false;
};

std::vector<Item> itemsOf(const std::vector<DrawCommand>& commands, PixelBox output,
                          const FrameDamage::PlaceClip& placeClip) {
  std::vector<Item> items;
  items.reserve(commands.size());
  std::vector<PixelBox> clips{output};
  for (const DrawCommand& c : commands) {
    switch (c.kind) {
      case DrawCommand::Kind::PushClip:
        clips.push_back(intersect(clips.back(), placeClip(c.rect)));
        continue;
      case DrawCommand::Kind::PopClip:
        // The outermost clip is the output's, never popped (the renderer does the same).
        if (clips.size() > 1) clips.pop_back();
        continue;
      default:
        break;
    }
    if (isEmpty(clips.back()) || drawsNothing(c)) continue;
    items.push_back({&c, clips.back(), hashOf(c)});
  }
  return items;
}

bool sameItem(const Item& a, const Item& b) {
  return a.hash == b.hash && sameBox(a.clip, b.clip) && *a.command == *b.command;
}

}  // namespace

std::vector<PixelBox> FrameDamage::between(const std::vector<DrawCommand>& before,
                                           const std::vector<DrawCommand>& now, PixelBox output,
                                           const PlaceClip& placeClip, const Reach& reach) {
  std::vector<Item> old = itemsOf(before, output, placeClip);
  std::vector<Item> next = itemsOf(now, output, placeClip);

  // Old items by hash, in order; each list's front moves past what can no longer match.
  std::unordered_map<uint64_t, std::vector<size_t>> byHash;
  byHash.reserve(old.size());
  for (size_t i = 0; i < old.size(); ++i) byHash[old[i].hash].push_back(i);
  std::unordered_map<uint64_t, size_t> front;

  size_t after = 0;  // old items before this index can no longer be matched
  for (Item& item : next) {
    auto it = byHash.find(item.hash);
    if (it == byHash.end()) continue;
    const std::vector<size_t>& candidates = it->second;
    size_t& k = front[item.hash];
    while (k < candidates.size() && candidates[k] < after) ++k;
    for (size_t m = k; m < candidates.size(); ++m) {
      Item& o = old[candidates[m]];
      if (!sameItem(o, item)) continue;
      o.matched = item.matched = true;
      after = candidates[m] + 1;
      k = m + 1;
      break;
    }
  }

  std::vector<PixelBox> damage;
  auto add = [&](const Item& item) {
    if (item.matched) return;
    const PixelBox b = intersect(reach(*item.command), item.clip);
    if (!isEmpty(b)) damage.push_back(b);
  };
  for (const Item& item : old) add(item);
  for (const Item& item : next) add(item);
  return damage;
}

std::vector<PixelBox> FrameDamage::merged(std::vector<PixelBox> boxes, size_t maxBoxes) {
  // Boxes this close are drawn as one: a pass has a cost of its own.
  constexpr int kNear = 8;
  auto near = [](PixelBox a, PixelBox b) {
    return a.x - kNear < b.x + b.w && b.x - kNear < a.x + a.w && a.y - kNear < b.y + b.h && b.y - kNear < a.y + a.h;
  };
  auto joinNeighbours = [&] {
    for (bool joined = true; joined;) {
      joined = false;
      for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          if (!near(boxes[i], boxes[j])) continue;
          boxes[i] = unite(boxes[i], boxes[j]);
          boxes.erase(boxes.begin() + std::ptrdiff_t(j));
          joined = true;
          --j;
        }
      }
    }
  };
  std::erase_if(boxes, isEmpty);
  joinNeighbours();
  // Still too many: the two whose joining adds the fewest pixels become one, and so on, so
  // that two things changing far apart (a character flying by on either side) stay two
  // boxes rather than one box over most of the screen.
  maxBoxes = std::max<size_t>(maxBoxes, 1);
  while (boxes.size() > maxBoxes) {
    size_t a = 0, b = 1;
    long long least = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const long long added = areaOf(unite(boxes[i], boxes[j])) - areaOf(boxes[i]) - areaOf(boxes[j]);
        if ((i == 0 && j == 1) || added < least) {
          least = added;
          a = i;
          b = j;
        }
      }
    boxes[a] = unite(boxes[a], boxes[b]);
    boxes.erase(boxes.begin() + std::ptrdiff_t(b));
    joinNeighbours();
  }
  return boxes;
}

}  // namespace platform
