/*
 * Turns a file the player names into a small square PNG in the data folder and tells listeners
 * about it. choose() runs a chain of checks that go from cheap to costly: size on disk, size
 * claimed by the header, then full decoding. Every refusal leaves through fail(), so the signals
 * fire only once the PNG has been written.
 */
#include "platform/device/image_picker.h"

#include <fstream>
#include <iterator>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/storage/replace_file.h"

namespace platform {

Image cropCentreSquare(const Image& image) {
  if (image.empty()) return {};
  const int side = std::min(image.width, image.height);
  // An odd leftover goes to the right or bottom: a 5x2 image gives side 2 and left 1, keeping
  // columns 1 and 2.
  const int left = (image.width - side) / 2;
  const int top = (image.height - side) / 2;
  Image square = makeImage(side, side);
  const size_t rowBytes = static_cast<size_t>(side) * 4;
  for (int y = 0; y < side; ++y) {
    const size_t from =
        (static_cast<size_t>(top + y) * static_cast<size_t>(image.width) + static_cast<size_t>(left)) * 4;
    std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                square.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
  }
  return square;
}

ImagePicker::ImagePicker(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

void ImagePicker::browse() {
  // Set before the emit, so a handler that calls choose() or cancel() during it has the last word.
  browsing_ = true;
  onBrowse.emit();
}

bool ImagePicker::fail(std::string reason) {
  lastError_ = std::move(reason);
  return false;
}

bool ImagePicker::choose(const std::string& path) {
  browsing_ = false;
  lastError_.clear();
  std::error_code ec;
  const std::filesystem::path file(path);
  if (!std::filesystem::is_regular_file(file, ec)) return fail("not a file: " + path);
  const auto bytesOnDisk = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot read " + path);
  if (bytesOnDisk > kMaxFileBytes) return fail("file too large: " + path);

  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that did not open has failbit without eofbit and stops here; an empty one passes and is
  // refused by the header check.
  if (!in.good() && !in.eof()) return fail("cannot read " + path);

  const auto claimed = readImageHeaderSize(bytes);
  if (!claimed) return fail("not a PNG or JPEG picture: " + path);
  if (claimed->width > kMaxSide || claimed->height > kMaxSide)
    return fail("picture too large: " + path);
  auto decoded = decodeImage(bytes, kMaxSide);
  if (!decoded) return fail("cannot decode " + path);

  Image square = cropCentreSquare(*decoded);
  // Only shrinks: a 1200 square becomes 512, a 300 one stays 300.
  if (square.width > kMaxPickedSide) square = scaleBilinear(square, kMaxPickedSide, kMaxPickedSide);
  const std::vector<uint8_t> png = encodePng(square);
  const std::filesystem::path out = pickedFile();
  if (png.empty() ||
      !replaceFile(out, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
    return fail("cannot write " + out.string());

  const std::string outPath = out.string();
  imageLoaded.emit(outPath, square);
  imageSelected.emit(outPath);
  return true;
}

}  // namespace platform
