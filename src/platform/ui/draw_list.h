#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

struct Picture;
using PictureRef = std::shared_ptr<const Picture>;

// A rectangle in canvas pixels (1280 x 720 design), y pointing down.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  friend bool operator==(Rect, Rect) = default;
};

// Borders of a picture, in the picture's own pixels, that keep their shape when it is drawn
// larger: the corners stay as they are, the edges stretch one way and the centre both.
struct SliceBorder {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool empty() const { return left <= 0 && right <= 0 && top <= 0 && bottom <= 0; }
  friend bool operator==(SliceBorder, SliceBorder) = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// One piece of text in one colour; a label's rich text becomes a list of runs.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// What the renderer executes, in order. Everything is already in canvas pixels: the scene
// walk that builds the list applies the camera, the rect layout and the opacity.
struct DrawCommand {
  enum class Kind { Picture, Solid, Text, Line, PushClip, PopClip };
  Kind kind = Kind::Picture;
  Rect rect;
  float rotation = 0;       // degrees, clockwise on screen, about `pivot`
  Vec2 pivot{0.5f, 0.5f};   // fraction of `rect`
  Color color;              // tint of a picture, colour of a solid or a line
  PictureRef picture;       // Picture
  bool flipX = false, flipY = false;
  float fillAmount = 1;     // Picture: the part shown, 0 to 1
  SliceBorder slice;        // Picture: nine-slice borders; empty draws it stretched whole
  float sliceScale = 1;     // canvas pixels per picture pixel for the borders
  FillMethod fillMethod = FillMethod::Horizontal;
  std::vector<TextRun> runs;  // Text
  float fontSize = 24;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Middle;
  bool wrap = false;
  std::vector<Vec2> points;  // Line: canvas points joined in order
  float width = 1;           // Line width in canvas pixels

  // Field by field; pictures by identity, which is what the renderer keeps textures by.
  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// Whether a panel whose pictures are held only around its showing may show soon; empty once
// the panel is gone.
struct ShowsSoon {
  std::function<bool()> test;
  bool operator()() const { return test && test(); }
};

// A picture a scene may draw and where it would (canvas pixels): the first list of a scene
// carries them all, so the renderer can make their textures before that first frame.
struct PictureUse {
  PictureRef picture;
  Rect rect;
  float rotation = 0;
  float fillAmount = 1;
  SliceBorder slice;
  float sliceScale = 1;
  // Shown only after a picture of its folder has shown (a later frame of a sequence, a card
  // dealt): made, with the rest of its folder, once one of them is drawn, rather than held
  // from the scene's first frame.
  bool later = false;
  // With `later`: one of the pictures of a panel prepared ahead, made while this holds (or
  // while the panel shows) instead of once its folder shows.
  std::shared_ptr<const ShowsSoon> soon;
};

// The pictures the command at `command` shows next where it draws now, in order: the frames
// of a sequence an image plays.
struct UpcomingPictures {
  size_t command = 0;
  std::shared_ptr<const std::vector<PictureRef>> pictures;
};

struct DrawList {
  std::vector<DrawCommand> commands;
  // Pictures to make ready before drawing; not part of what the list shows.
  std::vector<PictureUse> preload;
  // Pictures some commands show next, for the renderer to make ahead; not part of what the
  // list shows either.
  std::vector<UpcomingPictures> upcoming;
  // Empties the list; the old commands are kept aside so that add() can reuse their buffers.
  void clear();
  // Appends a command of `kind` with default fields; reuses a cleared command when it can,
  // so a list rebuilt every frame stops allocating once it has reached its size.
  DrawCommand& add(DrawCommand::Kind kind);

  // The same commands in the same order.
  friend bool operator==(const DrawList& a, const DrawList& b) { return a.commands == b.commands; }

 private:
  std::vector<DrawCommand> spare_;
};

// False for a command that cannot change a pixel of `canvas`: a picture or a solid wholly
// outside it (turned about its pivot), fully transparent, empty or with nothing filled.
bool canShowOn(const DrawCommand& c, Rect canvas);
// Whether drawing `a` and `b` on `canvas` gives the same frame: the commands that can show
// there are equal and in the same order. A character parked off screen may animate forever
// without costing the frames it does not appear in.
bool sameFrame(const DrawList& a, const DrawList& b, Rect canvas);

// Measures text as the renderer will draw it; the headless build uses an estimate.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Width and height of one line of `runs` at `fontSize`.
  virtual Vec2 measure(const std::vector<TextRun>& runs, float fontSize) const = 0;
};

// Fixed-advance estimate close to DejaVu Sans: enough for layout and caret placement
// when no font is loaded.
class EstimatedTextMetrics : public TextMetrics {
 public:
  Vec2 measure(const std::vector<TextRun>& runs, float fontSize) const override;
};

}  // namespace platform
