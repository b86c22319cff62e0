#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/media/image.h"

namespace platform {

// An image the renderer can draw. A file picture is only sized here and decoded by the
// renderer; a picture made from pixels (a downloaded avatar, a picked preview) carries them.
struct Picture {
  std::string name;              // file stem: "ace" for Cards/ace.png
  std::filesystem::path source;  // empty for a generated picture
  int width = 0;
  int height = 0;
  // The pixels of a picture made at run time from an image; null for a file picture.
  std::shared_ptr<const Image> pixels;
  // A picture made of draw commands, in its own pixels (width x height): a subtree drawn
  // once and then shown as one picture. Null for every other picture.
  std::shared_ptr<const DrawList> composed;
  // The renderer's texture, made on first use and kept with the picture.
  mutable std::shared_ptr<void> texture;
};
using PictureRef = std::shared_ptr<const Picture>;

// A picture drawn from `image`'s pixels, sized like it. Null for an empty image.
PictureRef pictureFromImage(Image image, std::string name);

// Natural order for file names: digit runs compare by value ("frame2" < "frame10"), letters
// without case. Names still equal then put fewer leading zeros first ("a1" < "a01"), then
// compare bytes, so distinct names never tie and the order does not depend on the disk.
bool naturalLess(std::string_view a, std::string_view b);

// Pictures under a root folder, by path without extension. Each is read once and shared.
class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // A further folder searched after the main root and those added before it; generated
  // frames live in the build tree, apart from the hand-made art.
  void addRoot(std::filesystem::path root);

  // "Cards/ace" is root/Cards/ace.png, else root/Cards/ace.svg. Null when missing or when
  // the file gives no size.
  PictureRef load(std::string_view path);
  // Every picture in `folder` and its subfolders, in playing order (natural order of the
  // paths below `folder`). Empty for a missing folder.
  std::vector<PictureRef> loadAll(std::string_view folder);
  // A picture made at run time rather than read from a file. When the last part of
  // `folderOrPath` is the picture's name it is the picture's path; otherwise it is the folder
  // the picture goes in. Replaces a file picture of the same path.
  void registerGenerated(std::string folderOrPath, PictureRef picture);
  // Every picture read or registered so far.
  std::vector<PictureRef> loaded() const;

 private:
  PictureRef loadFile(const std::string& key);

  std::filesystem::path root_;
  std::vector<std::filesystem::path> extraRoots_;
  std::map<std::string, PictureRef> cache_;  // by normalized path without extension
};

struct PictureSize {
  int width = 0;
  int height = 0;
};
// Size of a .png from its IHDR chunk, or of an .svg from its root element's width and height
// (px or absolute units) or, for what they leave out, its viewBox. Nothing when the file is
// missing, of another kind or gives no size.
std::optional<PictureSize> readPictureSize(const std::filesystem::path& file);

}  // namespace platform
