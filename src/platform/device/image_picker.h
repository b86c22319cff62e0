#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/media/image.h"
#include "platform/ui/signal.h"

namespace platform {

// The desktop stand-in for a phone's gallery picker: the game asks to browse for one picture,
// the player answers with a file (typed into the pick panel, dropped on the window, or given by
// the headless driver), and the picker hands back its centre square, the 1:1 crop a phone
// picker would make. The square is also written as a PNG in the data folder, so the path the
// events carry names a file that holds exactly the picture they carry.
class ImagePicker {
 public:
  // Files larger than this are refused unread; so are headers claiming a side over kMaxSide.
  static constexpr std::uintmax_t kMaxFileBytes = 8u << 20;
  static constexpr int kMaxSide = 8192;
  // A larger square is scaled down to this side, as a phone picker's crop is: the avatar needs
  // far less, and the written file stays well inside what the HTTP client reads back.
  static constexpr int kMaxPickedSide = 512;

  // `dataDir` is where the cropped square is written (as kPickedFileName).
  explicit ImagePicker(std::filesystem::path dataDir);

  static constexpr const char* kPickedFileName = "picked_avatar.png";

  // Asks for a picture: emits onBrowse (the pick panel opens) and marks a browse as open.
  void browse();
  bool browsing() const { return browsing_; }

  // The player chose `path`. Ends any browse, then decodes the file, crops its centre square
  // (scaled down to kMaxPickedSide when larger), writes that as PNG and emits imageLoaded then imageSelected with the written file's path.
  // A file that cannot be read, is too big or cannot be decoded emits nothing and returns
  // false; lastError() then says why.
  [[nodiscard]] bool choose(const std::string& path);
  // Ends the browse without a picture.
  void cancel() { browsing_ = false; }

  const std::string& lastError() const { return lastError_; }
  std::filesystem::path pickedFile() const { return dataDir_ / kPickedFileName; }

  ui::Signal<> onBrowse;
  ui::Signal<const std::string&> imageSelected;
  ui::Signal<const std::string&, const Image&> imageLoaded;

 private:
  bool fail(std::string reason);

  std::filesystem::path dataDir_;
  bool browsing_ = false;
  std::string lastError_;
};

// The largest centred square of `image` (the whole image when it is already square).
Image cropCentreSquare(const Image& image);

}  // namespace platform
