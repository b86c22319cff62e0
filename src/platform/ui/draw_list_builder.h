#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/draw_list.h"

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace platform::ui {

class WorldClip;
class CacheAsPicture;

class LineRenderer;
class SpriteRenderer;
struct CameraView;
struct UiSpace;

// Turns a scene into draw commands: first the world (sprites and lines of active, visible
// nodes, by sortingOrder and then tree order, through the camera), then every canvas in tree
// order (images, labels, text inputs, masks as PushClip/PopClip pairs; a subtree marked
// CacheAsPicture as one picture). Opacity multiplies
// down the tree into the colours' alpha. The first list of each scene also names every picture
// the scene may show (see collectPictureUses). Keeps its scratch buffers between frames.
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
  // Draws a node of the canvas walk; false when its children are drawn already. `composing`
  // is the node whose subtree is being composed into a picture, drawn as itself.
  bool enterUiNode(Node& n, const UiSpace& space, const Rect* clip, double now, DrawList& out,
                   const TextMetrics& metrics, const Node* composing);
  // A subtree marked CacheAsPicture, as one picture command.
  void drawAsPicture(Node& n, CacheAsPicture& cache, const UiSpace& space, double now, DrawList& out,
                     const TextMetrics& metrics);

  // The scene of the last list: a list for another one carries its pictures to prepare.
  const Scene* scene_ = nullptr;
  const Node* root_ = nullptr;

  std::vector<WorldItem> world_;
  std::vector<TextRun> measureRuns_;
};

// Every picture `scene` may show and where: the pictures of its images and sprites, shown or
// not, at their nodes' places (a button's other looks at its place too), and the pictures it
// loaded without a node, where the one picture of their folder and name stem shows, or where
// every picture of their folder shows at one size (the symbols a reel cell changes among).
void collectPictureUses(Scene& scene, std::vector<PictureUse>& uses);

// The same with a builder kept per thread.
void buildDrawList(Scene& scene, DrawList& out, const TextMetrics& metrics);

}  // namespace platform::ui
