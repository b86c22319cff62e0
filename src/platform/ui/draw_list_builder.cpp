#include "platform/ui/draw_list_builder.h"

#include "platform/ui/world_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/cache_as_picture.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/label.h"
#include "platform/ui/line_renderer.h"
#include "platform/ui/prepared_ahead.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_image.h"

namespace platform::ui {

namespace {

template <class T>
const T* live(const Node& n) {
  const T* c = n.get<T>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

Color faded(Color c, float opacity) { return {c.r, c.g, c.b, c.a * opacity}; }

// The largest rect of the picture's aspect that fits `r`, centred in it.
Rect fitAspect(const Rect& r, Vec2 picture) {
  if (picture.x <= 0 || picture.y <= 0 || r.w <= 0 || r.h <= 0) return r;
  const float aspect = picture.x / picture.y;
  if (r.w / r.h > aspect) {
    const float w = r.h * aspect;
    return {r.x + (r.w - w) / 2, r.y, w, r.h};
  }
  const float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

}  // namespace

void DrawListBuilder::collectWorld(Node& n, float opacity, const WorldClip* clip) {
  if (!n.activeInHierarchy() || !n.visible() || live<Canvas>(n)) return;
  opacity *= n.opacity();
  if (const auto* own = live<WorldClip>(n)) clip = own;
  auto next = [&] { return static_cast<uint32_t>(world_.size()); };
  if (const auto* s = live<SpriteRenderer>(n))
    world_.push_back({s->sortingOrder, next(), opacity, s, nullptr, clip});
  if (const auto* l = live<LineRenderer>(n))
    world_.push_back({l->sortingOrder, next(), opacity, nullptr, l, clip});
  for (size_t i = 0; i < n.childCount(); ++i) collectWorld(*n.child(i), opacity, clip);
}

namespace {
Rect clipRect(const WorldClip& clip, const CameraView& view) {
  const Node& n = clip.node();
  const Vec2 h{clip.size.x / 2, clip.size.y / 2};
  const Vec2 a = view.worldToCanvas(n.toWorld({-h.x, -h.y, 0}));
  const Vec2 b = view.worldToCanvas(n.toWorld({h.x, h.y, 0}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
}  // namespace

namespace {
// Where a sprite's picture goes on the canvas, and how it is turned and mirrored.
void placeSprite(const SpriteRenderer& s, const CameraView& view, DrawCommand& c) {
  const Node& n = s.node();
  const Vec2 size = s.worldSize();
  const Vec3 centre = n.toWorld({(0.5f - s.pivot.x) * size.x, (0.5f - s.pivot.y) * size.y, 0});
  const Vec2 at = view.worldToCanvas(centre);
  const Vec3 scale = n.worldScale();
  const float ppu = view.pixelsPerUnit();
  const float w = std::abs(size.x * scale.x) * ppu, h = std::abs(size.y * scale.y) * ppu;
  c.rect = {at.x - w / 2, at.y - h / 2, w, h};
  // World angles turn counter-clockwise; on the y-down screen that is a negative angle.
  c.rotation = -n.worldRotationZ();
  c.flipX = s.flipX != (scale.x < 0);
  c.flipY = s.flipY != (scale.y < 0);
}

// Where an image's picture goes in its node's space; false when it has no area.
bool placeImage(const UiImage& image, const UiSpace& space, DrawCommand& c) {
  if (space.local.w <= 0 || space.local.h <= 0) return false;
  const PictureRef& picture = image.shownPicture();
  Rect r = space.local;
  if (picture && image.preserveAspect) r = fitAspect(r, image.pictureSize);
  c.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  c.fillMethod = image.fillMethod;
  // A solid has no picture to cut: its straight fills become a smaller rect.
  if (!picture && c.fillMethod == FillMethod::Horizontal) {
    r.w *= c.fillAmount;
    c.fillAmount = 1;
  } else if (!picture && c.fillMethod == FillMethod::Vertical) {
    r.h *= c.fillAmount;  // local y is up: the fill grows from the bottom
    c.fillAmount = 1;
  }
  space.place(c, r);
  c.picture = picture;
  c.slice = picture ? image.slice : SliceBorder{};
  c.sliceScale = image.sliceScale * space.verticalScale();
  return true;
}
}  // namespace

void DrawListBuilder::drawSprite(const WorldItem& item, const CameraView& view,
                                 DrawList& out) const {
  const SpriteRenderer& s = *item.sprite;
  DrawCommand& c = out.add(s.picture ? DrawCommand::Kind::Picture : DrawCommand::Kind::Solid);
  placeSprite(s, view, c);
  c.color = faded(s.color, item.opacity);
  c.picture = s.picture;
  if (s.upcoming && c.picture) out.upcoming.push_back({out.commands.size() - 1, s.upcoming});
}

void DrawListBuilder::drawLine(const WorldItem& item, const CameraView& view,
                               DrawList& out) const {
  const LineRenderer& l = *item.line;
  if (l.points.size() < 2) return;
  const Node& n = l.node();
  DrawCommand& c = out.add(DrawCommand::Kind::Line);
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& p : l.points) {
    const Vec2 q = view.worldToCanvas(l.useWorldSpace ? p : n.toWorld(p));
    c.points.push_back(q);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  if (l.loop) c.points.push_back(c.points.front());
  const Vec3 scale = n.worldScale();
  const float widthScale = l.useWorldSpace ? 1 : (std::abs(scale.x) + std::abs(scale.y)) / 2;
  c.width = l.width * widthScale * view.pixelsPerUnit();
  c.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  c.color = faded(l.color, item.opacity);
}

void DrawListBuilder::drawUiNode(Node& n, const UiSpace& space, double now, DrawList& out,
                                 const TextMetrics& metrics) {
  const float opacity = space.opacity;
  const Mask* mask = live<Mask>(n);
  if (const auto* image = live<UiImage>(n); image && (!mask || mask->showGraphic)) {
    const Color color = faded(image->shownColor(), opacity);
    if (color.a > 0 && space.local.w > 0 && space.local.h > 0) {
      DrawCommand& c = out.add(image->shownPicture() ? DrawCommand::Kind::Picture : DrawCommand::Kind::Solid);
      placeImage(*image, space, c);
      c.color = color;
      if (image->upcoming && c.picture) out.upcoming.push_back({out.commands.size() - 1, image->upcoming});
    }
  }

  const float fontScale = space.verticalScale();
  if (const auto* label = live<Label>(n)) {
    const auto& runs = label->runs();
    if (!runs.empty()) {
      DrawCommand& c = out.add(DrawCommand::Kind::Text);
      space.place(c);
      c.runs.resize(runs.size());
      for (size_t i = 0; i < runs.size(); ++i) {
        c.runs[i].text.assign(runs[i].text);
        c.runs[i].color = faded(runs[i].color, opacity);
        c.runs[i].bold = runs[i].bold;
      }
      c.fontSize = label->fontSize * fontScale;
      c.hAlign = label->hAlign;
      c.vAlign = label->vAlign;
      c.wrap = label->wrap;
    }
  }

  if (const auto* input = live<TextInput>(n)) {
    Rect inner = space.local;
    inner.x += input->padding;
    inner.w = std::max(0.0f, inner.w - 2 * input->padding);
    const bool empty = input->text().empty();
    const std::string& shown = empty ? input->placeholder : input->text();
    if (!shown.empty()) {
      DrawCommand& c = out.add(DrawCommand::Kind::Text);
      space.place(c, inner);
      c.runs.resize(1);
      c.runs[0].text.assign(shown);
      c.runs[0].color = faded(empty ? input->placeholderColor : input->textColor, opacity);
      c.runs[0].bold = false;
      c.fontSize = input->fontSize * fontScale;
      c.hAlign = input->hAlign;
      c.vAlign = VAlign::Middle;
    }
    if (input->caretVisible(now)) {
      measureRuns_.resize(1);
      measureRuns_[0].text.assign(input->text());
      const Vec2 full = metrics.measure(measureRuns_, input->fontSize);
      measureRuns_[0].text.assign(input->text(), 0, input->caret());
      const Vec2 prefix = metrics.measure(measureRuns_, input->fontSize);
      const float start = input->hAlign == HAlign::Left     ? 0
                          : input->hAlign == HAlign::Center ? (inner.w - full.x) / 2
                                                            : inner.w - full.x;
      const float x = inner.x + start + prefix.x;
      const float h = full.y;
      DrawCommand& c = out.add(DrawCommand::Kind::Solid);
      space.place(c, {x - input->caretWidth / 2, inner.y + (inner.h - h) / 2, input->caretWidth, h});
      c.color = faded(input->caretColor, opacity);
    }
  }
}

namespace {

// Equal but for rounding in the geometry: a turned subtree, taken back to its own frame,
// comes out a few millionths of a pixel apart from one angle to the next.
bool sameShape(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
  if (a.size() != b.size()) return false;
  auto snap = [](float& v, float to) {
    if (std::abs(v - to) <= 1e-3f) v = to;
  };
  DrawCommand t;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].points.size() != b[i].points.size()) return false;
    t = b[i];
    snap(t.rect.x, a[i].rect.x);
    snap(t.rect.y, a[i].rect.y);
    snap(t.rect.w, a[i].rect.w);
    snap(t.rect.h, a[i].rect.h);
    snap(t.rotation, a[i].rotation);
    snap(t.fontSize, a[i].fontSize);
    snap(t.sliceScale, a[i].sliceScale);
    snap(t.width, a[i].width);
    for (size_t k = 0; k < t.points.size(); ++k) {
      snap(t.points[k].x, a[i].points[k].x);
      snap(t.points[k].y, a[i].points[k].y);
    }
    if (!(t == a[i])) return false;
  }
  return true;
}

PictureUse useOf(const DrawCommand& c) {
  return {c.picture, c.rect, c.rotation, c.fillAmount, c.slice, c.sliceScale, false, nullptr};
}

// `atRest`: as if no node were scaled, the size a panel shows at once it has popped in.
// Otherwise only what is shown now, at its present size: a hidden panel's present scale is
// where its pop-in starts, passed in a tween that borrows a near size, so a texture made for
// it would only be held.
void collectNode(Node& n, const UiSpace* parent, const CameraView& view, bool atRest, const PreparedAhead* panel,
                 std::vector<PictureUse>& uses) {
  if (!atRest && (!n.activeSelf() || !n.visible())) return;
  if (const PreparedAhead* own = atRest ? n.get<PreparedAhead>() : nullptr; own && own->active()) panel = own;
  const size_t before = uses.size();
  UiSpace space;
  const UiSpace* mine = nullptr;
  if (const Canvas* canvas = n.get<Canvas>()) {
    space = canvasSpace(canvas->designSize);
    mine = &space;
  } else if (parent) {
    space = childSpace(*parent, n);
    const Vec3 scale = n.localScale();
    if (atRest && scale.x != 0 && scale.y != 0)
      space.toCanvas = space.toCanvas * Affine2::scale({1 / scale.x, 1 / scale.y});
    mine = &space;
  }
  DrawCommand c;
  if (const UiImage* image = mine ? n.get<UiImage>() : nullptr; image && placeImage(*image, *mine, c)) {
    if (c.picture) uses.push_back(useOf(c));
    // The looks a button may take later, at the same place.
    const Selectable* selectable = n.get<Selectable>();
    const PictureRef others[] = {image->picture, selectable ? selectable->looks.hoverPicture : nullptr,
                                 selectable ? selectable->looks.pressedPicture : nullptr,
                                 selectable ? selectable->looks.disabledPicture : nullptr};
    for (const PictureRef& other : others)
      if (other && other != c.picture) {
        uses.push_back(useOf(c));
        uses.back().picture = other;
      }
  }
  if (const SpriteRenderer* sprite = mine ? nullptr : n.get<SpriteRenderer>(); sprite && sprite->picture) {
    placeSprite(*sprite, view, c);
    c.picture = sprite->picture;
    uses.push_back(useOf(c));
  }
  // A panel prepared ahead, at rest: shown now, these are listed again by the pass that
  // lists what shows, and kept from the first frame.
  if (panel)
    for (size_t i = before; i < uses.size(); ++i) {
      uses[i].later = true;
      uses[i].soon = panel->hint();
    }
  for (size_t i = 0; i < n.childCount(); ++i) collectNode(*n.child(i), mine, view, atRest, panel, uses);
}

// A picture of a panel prepared ahead that shows elsewhere at the same size is kept anyway.
void keepPanelsShownElsewhere(std::vector<PictureUse>& uses) {
  std::erase_if(uses, [&](const PictureUse& u) {
    if (!u.soon) return false;
    return std::any_of(uses.begin(), uses.end(), [&](const PictureUse& o) {
      return !o.later && o.picture == u.picture && o.rect.w == u.rect.w && o.rect.h == u.rect.h;
    });
  });
}

// "frame07" and "spin_disabled" are of the families "frame" and "spin".
std::string stemPrefix(const Picture& p) {
  std::string stem = p.source.stem().string();
  stem = stem.substr(0, stem.find('_'));
  while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9') stem.pop_back();
  return stem;
}

}  // namespace

void collectPictureUses(Scene& scene, std::vector<PictureUse>& uses) {
  uses.clear();
  const CameraView view = Camera::viewOf(scene);
  collectNode(scene.root(), nullptr, view, false, nullptr, uses);
  collectNode(scene.root(), nullptr, view, true, nullptr, uses);
  keepPanelsShownElsewhere(uses);
  if (!scene.hasServices()) return;
  const size_t placed = uses.size();
  for (const PictureRef& p : scene.services().resources.loaded()) {
    if (!p || p->source.empty()) continue;
    const auto folder = p->source.parent_path();
    const PictureUse* sameStem = nullptr;
    const PictureUse* largestStem = nullptr;
    const PictureUse* sameFolder = nullptr;
    bool oneSize = true, onPlace = false;
    for (size_t i = 0; i < placed && !onPlace; ++i) {
      const PictureUse& u = uses[i];
      if (u.picture == p) onPlace = true;
      if (u.picture->source.parent_path() != folder) continue;
      // Frames of one sequence, or looks of one button, are all of one size: a picture of
      // the family but of another size ("wheel_spoke" beside "wheel_veil") shows elsewhere.
      if (stemPrefix(*u.picture) == stemPrefix(*p) && u.picture->width == p->width &&
          u.picture->height == p->height) {
        if (!sameStem) sameStem = &u;
        if (!largestStem || u.rect.w * u.rect.h > largestStem->rect.w * largestStem->rect.h) largestStem = &u;
      }
      if (sameFolder && (sameFolder->rect.w != u.rect.w || sameFolder->rect.h != u.rect.h)) oneSize = false;
      if (!sameFolder) sameFolder = &u;
    }
    if (onPlace) continue;
    const PictureUse* like = sameStem ? sameStem : oneSize ? sameFolder : nullptr;
    if (!like) continue;
    // A family caught at a far larger size too (a sequence popping in, and at rest) has the
    // later ones made at that size as well: borrowing across the two would blur or cost.
    const bool alsoLargest =
        like == sameStem && largestStem && largestStem->rect.w * largestStem->rect.h > 2.25f * like->rect.w * like->rect.h;
    for (const PictureUse* size : {like, alsoLargest ? largestStem : nullptr}) {
      if (!size) continue;
      uses.push_back(*size);
      uses.back().picture = p;
      // Shown only once a picture of its folder shows: a later frame of a sequence, a card
      // dealt on a table, a symbol a reel rolls to.
      uses.back().later = true;
    }
  }
}

void DrawListBuilder::build(Scene& scene, DrawList& out, const TextMetrics& metrics) {
  out.clear();
  if (&scene != scene_ || &scene.root() != root_) {
    scene_ = &scene;
    root_ = &scene.root();
    collectPictureUses(scene, out.preload);
  }

  world_.clear();
  collectWorld(scene.root(), 1, nullptr);
  std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  const CameraView view = Camera::viewOf(scene);
  const WorldClip* clipped = nullptr;
  for (const WorldItem& item : world_) {
    if (item.clip != clipped) {
      if (clipped) out.add(DrawCommand::Kind::PopClip);
      if (item.clip) out.add(DrawCommand::Kind::PushClip).rect = clipRect(*item.clip, view);
      clipped = item.clip;
    }
    if (item.sprite) drawSprite(item, view, out);
    if (item.line) drawLine(item, view, out);
  }
  if (clipped) out.add(DrawCommand::Kind::PopClip);

  const double now = scene.time().now;
  forEachCanvas(scene, [&](Node& canvasNode, const Canvas& canvas) {
    walkCanvas(
        canvasNode, canvas,
        [&](Node& n, const UiSpace& space, const Rect* clip) {
          return enterUiNode(n, space, clip, now, out, metrics, nullptr);
        },
        [&](Node&, bool masked) {
          if (masked) out.add(DrawCommand::Kind::PopClip);
        });
  });
}

bool DrawListBuilder::enterUiNode(Node& n, const UiSpace& space, const Rect* clip, double now, DrawList& out,
                                  const TextMetrics& metrics, const Node* composing) {
  if (auto* cache = &n == composing ? nullptr : n.get<CacheAsPicture>(); cache && cache->isActiveAndEnabled()) {
    drawAsPicture(n, *cache, space, now, out, metrics);
    return false;
  }
  drawUiNode(n, space, now, out, metrics);
  if (liveMask(n)) {
    DrawCommand& c = out.add(DrawCommand::Kind::PushClip);
    // Already cut by the masks above, whether or not the renderer nests clips.
    c.rect = clip ? intersect(space.bounds(), *clip) : space.bounds();
  }
  return true;
}

void DrawListBuilder::drawAsPicture(Node& n, CacheAsPicture& cache, const UiSpace& space, double now,
                                    DrawList& out, const TextMetrics& metrics) {
  DrawCommand placed;
  space.place(placed);
  const Rect at = placed.rect;
  if (at.w <= 0 || at.h <= 0) return;
  // The subtree in a frame of its own, in the node's own units: the rect's top-left corner at
  // the origin, y down, unturned, unscaled and unfaded. The picture is turned, scaled and
  // faded as a whole, so a panel popping in around it changes nothing in it.
  const Rect& r = space.local;
  UiSpace own = space;
  own.toCanvas = {1, 0, 0, -1, -r.x, r.y + r.h};
  own.opacity = 1;
  DrawList& list = cache.commands;
  list.clear();
  auto enter = [&](Node& child, const UiSpace& s, const Rect* clip) {
    return enterUiNode(child, s, clip, now, list, metrics, &n);
  };
  auto leave = [&](Node&, bool masked) {
    if (masked) list.add(DrawCommand::Kind::PopClip);
  };
  detail::walkUi(n, own, nullptr, enter, leave);
  const int w = int(std::ceil(r.w - 1e-3f)), h = int(std::ceil(r.h - 1e-3f));
  if (w <= 0 || h <= 0) return;
  const Picture* last = cache.picture.get();
  if (!last || last->width != w || last->height != h || !sameShape(last->composed->commands, list.commands)) {
    auto picture = std::make_shared<Picture>();
    picture->name = n.name();
    picture->width = w;
    picture->height = h;
    auto composed = std::make_shared<DrawList>();
    composed->commands = list.commands;
    picture->composed = std::move(composed);
    cache.picture = std::move(picture);
  }
  DrawCommand& c = out.add(DrawCommand::Kind::Picture);
  c.rect = at;
  c.rotation = placed.rotation;
  c.flipX = placed.flipX;
  c.color = {1, 1, 1, space.opacity};
  c.picture = cache.picture;
}

void buildDrawList(Scene& scene, DrawList& out, const TextMetrics& metrics) {
  thread_local DrawListBuilder builder;
  builder.build(scene, out, metrics);
}

}  // namespace platform::ui
