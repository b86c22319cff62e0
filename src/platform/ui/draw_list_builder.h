#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw_list.h"

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace platform::ui {

class WorldClip;

class LineRenderer;
class SpriteRenderer;
struct CameraView;
struct UiSpace;

// Turns a scene into draw commands: first the world (sprites and lines of active, visible
// nodes, by sortingOrder and then tree order, through the camera), then every canvas in tree
// order (images, labels, text inputs, masks as PushClip/PopClip pairs). Opacity multiplies
// down the tree into the colours' alpha. Keeps its scratch buffers between frames.
class DrawListBuilder {
 public:
  // Replaces the contents of `out`.
  void build(Scene& scene, DrawList& out, const TextMetrics& metrics);

 private:
  struct WorldItem {
    int order;
    uint32_t sequence;
    float opacity;
    const SpriteRenderer* sprite;
    const LineRenderer* line;
    const WorldClip* clip;
  };
  void collectWorld(Node& n, float opacity, const WorldClip* clip);
  void drawSprite(const WorldItem& item, const CameraView& view, DrawList& out) const;
  void drawLine(const WorldItem& item, const CameraView& view, DrawList& out) const;
  void drawUiNode(Node& n, const UiSpace& space, double now, DrawList& out,
                  const TextMetrics& metrics);

  std::vector<WorldItem> world_;
  std::vector<TextRun> measureRuns_;
};

// The same with a builder kept per thread.
void buildDrawList(Scene& scene, DrawList& out, const TextMetrics& metrics);

}  // namespace platform::ui
