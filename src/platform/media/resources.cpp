/*
 * Looks pictures up by path in one or more root folders and hands out shared records holding their
 * pixel size, read from the file without decoding a PNG's image data. A path first becomes a key,
 * which is looked up in the cache and then tried as a .png and an .svg file under each root in
 * turn. Listing a folder gathers keys from disk and from pictures made at run time, sends each
 * through the same lookup and sorts the results in natural order. The cache is the state these
 * steps share, and a picture registered there is found before a file with the same key.
 */
#include "platform/media/resources.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace platform {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

size_t digitRunEnd(std::string_view s, size_t i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

// Compares two digit runs by value without converting, so any length works.
int compareNumbers(std::string_view a, std::string_view b) {
  // "007" becomes "7", and a run of zeros becomes empty, so "0" and "000" come out equal.
  auto strip = [](std::string_view s) {
    const size_t first = s.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
  };
  a = strip(a);
  b = strip(b);
  // With leading zeros gone, the longer run is the larger number ("10" against "9"); runs of equal
  // length compare digit by digit.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Natural order ignoring case; `zeros` gets the first difference in leading zeros as a tie
// breaker (negative when a's number is written shorter).
int compareNatural(std::string_view a, std::string_view b, int& zeros) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      const size_t ie = digitRunEnd(a, i);
      const size_t je = digitRunEnd(b, j);
      if (int c = compareNumbers(a.substr(i, ie - i), b.substr(j, je - j))) return c;
      // The values are equal here, so a difference in length can only come from leading zeros.
      // Only the first one counts: "a1b01" against "a01b1" gives -1, whatever the second number
      // adds.
      if (zeros == 0 && ie - i != je - j) zeros = ie - i < je - j ? -1 : 1;
      i = ie;
      j = je;
      continue;
    }
    // A digit against a letter compares as characters: digits are contiguous, so every
    // digit falls on the same side of any other character.
    const char ca = lower(a[i]);
    const char cb = lower(b[j]);
    // Comparing as unsigned keeps bytes above 127 after ASCII, whether or not char is signed on
    // the platform.
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
    ++i;
    ++j;
  }
  // One string ran out with no difference found, so the longer one sorts after its own prefix.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// `ext` must be given in lower case with its dot, since only the file's own extension is lowered.
// The size check keeps std::equal from reading past `ext`.
bool hasExtension(const std::filesystem::path& p, std::string_view ext) {
  const std::string e = p.extension().string();
  return e.size() == ext.size() &&
         std::equal(e.begin(), e.end(), ext.begin(), [](char x, char y) { return lower(x) == y; });
}

bool isPictureFile(const std::filesystem::path& p) {
  return hasExtension(p, ".png") || hasExtension(p, ".svg");
}

// "./Cards//ace.png" and "Cards/ace" are the same key: "Cards/ace".
std::string keyOf(std::string_view path) {
  // This works on the text alone, so the path need not exist and links are not followed.
  std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  // Only the two picture extensions are dropped; a name such as "icon_v1.2" keeps its ".2".
  if (isPictureFile(p)) p.replace_extension();
  std::string key = p.generic_string();
  while (!key.empty() && key.back() == '/') key.pop_back();
  // The root folder itself becomes the empty key, which loadAll takes as the whole root and
  // loadFile refuses.
  if (key == ".") key.clear();
  return key;
}

std::string lastPart(const std::string& key) {
  const size_t slash = key.rfind('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

// --- PNG ---

uint32_t be32(const unsigned char* p) {
  // The casts come before the shifts because a first byte of 0x80 or more, shifted left by 24 as
  // an int, would not fit.
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Reads just the first 24 bytes: the signature, then the IHDR chunk with its type at offset 12,
// the width at 16 and the height at 20.
std::optional<PictureSize> readPngSize(const std::filesystem::path& file) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  if (std::memcmp(head.data(), kSignature, sizeof kSignature) != 0 ||
      std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const uint32_t w = be32(head.data() + 16);
  const uint32_t h = be32(head.data() + 20);
  // The limit is checked before the casts below, so neither side can turn negative as an int.
  if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return std::nullopt;
  return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

// --- SVG ---

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Takes a number off the front of `s` and leaves the rest there: "12.5px" gives 12.5 and leaves
// "px". On failure `s` is unchanged. from_chars ignores the locale but accepts neither leading
// blanks nor a plus sign.
std::optional<double> parseNumber(std::string_view& s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc()) return std::nullopt;
  s.remove_prefix(static_cast<size_t>(end - s.data()));
  return v;
}

// A width or height in pixels (96 per inch); relative units such as % and em give nothing.
std::optional<double> parseLength(std::string_view s) {
  s = trim(s);
  auto v = parseNumber(s);
  if (!v || *v <= 0) return std::nullopt;
  static constexpr std::pair<std::string_view, double> kUnits[] = {
      {"", 1},       {"px", 1},     {"pt", 96.0 / 72}, {"pc", 16},
      {"in", 96},    {"cm", 96 / 2.54}, {"mm", 96 / 25.4},
  };
  // What follows the number must match a unit exactly, in lower case and with no space between.
  // "72pt" gives 72 * 96 / 72 = 96, while "50%" matches nothing.
  for (auto [unit, scale] : kUnits)
    if (s == unit) return *v * scale;
  return std::nullopt;
}

// Expects four numbers separated by blanks or commas, as in "0 0 24 12". The first two are the
// origin and are read only to reach the width and height, here 24 and 12.
std::optional<std::pair<double, double>> parseViewBoxSize(std::string_view s) {
  std::array<double, 4> box{};
  for (double& v : box) {
    while (!s.empty() && (isSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
    auto n = parseNumber(s);
    if (!n) return std::nullopt;
    v = *n;
  }
  if (box[2] <= 0 || box[3] <= 0) return std::nullopt;
  return std::pair{box[2], box[3]};
}

// Attributes of the document's root element when it is <svg>.
std::optional<std::map<std::string, std::string, std::less<>>> svgRootAttributes(
    std::string_view text) {
  size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = text.substr(i);
    std::string_view close;
    // The comment test must come before the plain "<!" one: a comment may contain '>', which would
    // end it too early.
    if (rest.starts_with("<!--")) close = "-->";
    else if (rest.starts_with("<?")) close = "?>";
    else if (rest.starts_with("<!")) close = ">";
    if (!close.empty()) {
      const size_t end = text.find(close, i + 2);
      if (end == std::string_view::npos) return std::nullopt;
      i = end + close.size();
      continue;
    }

    size_t p = i + 1;
    const size_t nameStart = p;
    while (p < text.size() && !isSpace(text[p]) && text[p] != '>' && text[p] != '/') ++p;
    const std::string_view name = text.substr(nameStart, p - nameStart);
    // The first real element is the root, so any other name ends the search. The suffix test
    // admits a namespace prefix, as in "x:svg".
    if (name != "svg" && !name.ends_with(":svg")) return std::nullopt;

    std::map<std::string, std::string, std::less<>> attributes;
    while (true) {
      while (p < text.size() && isSpace(text[p])) ++p;
      // Text that ends before the tag closes gives no attributes at all, not the ones read so far.
      if (p >= text.size()) return std::nullopt;
      if (text[p] == '>' || text[p] == '/') return attributes;
      const size_t keyStart = p;
      while (p < text.size() && !isSpace(text[p]) && text[p] != '=' && text[p] != '>' &&
             text[p] != '/')
        ++p;
      std::string key(text.substr(keyStart, p - keyStart));
      while (p < text.size() && isSpace(text[p])) ++p;
      // An attribute without '=' is stored with an empty value, and `p` already stands on the next
      // thing to read.
      if (p >= text.size() || text[p] != '=') {
        attributes[std::move(key)];
        continue;
      }
      ++p;
      while (p < text.size() && isSpace(text[p])) ++p;
      if (p >= text.size()) return std::nullopt;
      size_t valueStart = p;
      size_t valueEnd;
      // A quoted value runs to the same kind of quote, so it may hold blanks, '>' or the other
      // quote.
      if (text[p] == '"' || text[p] == '\'') {
        valueStart = p + 1;
        valueEnd = text.find(text[p], valueStart);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        p = valueEnd + 1;
      } else {
        while (p < text.size() && !isSpace(text[p]) && text[p] != '>') ++p;
        valueEnd = p;
      }
      // The text is kept as written, with entities left undecoded. A repeated attribute overwrites
      // the earlier one.
      attributes[std::move(key)] = std::string(text.substr(valueStart, valueEnd - valueStart));
    }
  }
  return std::nullopt;
}

std::optional<PictureSize> readSvgSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto attributes = svgRootAttributes(text);
  if (!attributes) return std::nullopt;

  // The returned view points into `attributes`, so it is valid only while that map lives and is
  // unchanged.
  auto attribute = [&](std::string_view key) -> std::optional<std::string_view> {
    auto it = attributes->find(key);
    if (it == attributes->end()) return std::nullopt;
    return std::string_view(it->second);
  };
  std::optional<double> w;
  std::optional<double> h;
  if (auto a = attribute("width")) w = parseLength(*a);
  if (auto a = attribute("height")) h = parseLength(*a);
  // The viewBox is read only when a side is missing or unusable, such as "100%". With width 48 and
  // a viewBox of 24 by 12, the height becomes 48 * 12 / 24 = 24.
  if (!w || !h) {
    std::optional<std::pair<double, double>> box;
    if (auto a = attribute("viewBox")) box = parseViewBoxSize(*a);
    if (!box) return std::nullopt;
    // A single given side keeps the viewBox's proportions.
    if (w) h = *w * box->second / box->first;
    else if (h) w = *h * box->first / box->second;
    else {
      w = box->first;
      h = box->second;
    }
  }
  // Rounds to whole pixels but never below 1, so a side of 0.3 still gives a picture that can be
  // drawn.
  auto toPixels = [](double v) {
    return static_cast<int>(std::clamp(std::lround(v), 1L, static_cast<long>(INT_MAX)));
  };
  return PictureSize{toPixels(*w), toPixels(*h)};
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
  int zeros = 0;
  // `zeros` counts only when everything else is equal. "a01" against "a1" yields 0 with `zeros` at
  // 1, so "a01" is not less. "A1" and "a1" tie on both and fall through to the byte comparison.
  if (int c = compareNatural(a, b, zeros)) return c < 0;
  if (zeros != 0) return zeros < 0;
  return a < b;
}

// The extension picks the reader, not the content: PNG data in a file named .svg gives no size.
std::optional<PictureSize> readPictureSize(const std::filesystem::path& file) {
  if (hasExtension(file, ".png")) return readPngSize(file);
  if (hasExtension(file, ".svg")) return readSvgSize(file);
  return std::nullopt;
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

PictureRef Resources::load(std::string_view path) {
  std::string key = keyOf(path);
  // A hit never goes back to disk, so a file changed after its first load keeps its old record.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  PictureRef picture = loadFile(key);
  // Misses are not kept: a picture may still be registered under that path later.
  if (picture) cache_.emplace(std::move(key), picture);
  return picture;
}

void Resources::addRoot(std::filesystem::path root) {
  // Joined with a key, an empty root would give a path relative to the working directory.
  if (!root.empty()) extraRoots_.push_back(std::move(root));
}

PictureRef Resources::loadFile(const std::string& key) {
  if (key.empty()) return nullptr;
  // The pointers stay valid because neither member changes during the call. The main root comes
  // first, so it wins over the added ones.
  std::vector<const std::filesystem::path*> roots{&root_};
  for (const auto& r : extraRoots_) roots.push_back(&r);
  for (const auto* root : roots) {
    // Both extensions are tried in one root before the next, so an .svg in the main root beats a
    // .png in an added one.
    for (const char* ext : {".png", ".svg"}) {
      // The extension is appended as text; replace_extension would turn the key "icon_v1.2" into
      // "icon_v1.png".
      std::filesystem::path file = *root / (key + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      auto size = readPictureSize(file);
      // A file without a usable size does not end the search; a later extension or root may still
      // supply the picture.
      if (!size) continue;
      auto picture = std::make_shared<Picture>();
      picture->name = lastPart(key);
      picture->source = std::move(file);
      picture->width = size->width;
      picture->height = size->height;
      return picture;
    }
  }
  return nullptr;
}

std::vector<PictureRef> Resources::loadAll(std::string_view folder) {
  const std::string base = keyOf(folder);
  // The closing slash keeps "Cards" from also matching "Cards2/ace".
  const std::string prefix = base.empty() ? "" : base + "/";

  // A set, because the same key can turn up as both .png and .svg, or under several roots, and
  // must be listed once.
  std::set<std::string> keys;
  std::vector<const std::filesystem::path*> roots{&root_};
  for (const auto& r : extraRoots_) roots.push_back(&r);
  for (const auto* root : roots) {
    std::error_code ec;
    const std::filesystem::path dir = *root / base;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    using It = std::filesystem::recursive_directory_iterator;
    // An error while walking ends the loop for this root only, and the keys gathered so far stay.
    for (It it(dir, std::filesystem::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && isPictureFile(it->path()))
        keys.insert(keyOf(it->path().lexically_relative(*root).generic_string()));
    }
  }
  // Pictures with no source file cannot be found by the walk above, so they are taken from the
  // cache. Those read from files are left to the walk.
  for (const auto& [key, picture] : cache_)
    if (key.starts_with(prefix) && picture->source.empty()) keys.insert(key);

  // Each name is kept without the folder prefix for sorting, and keys that load to nothing are
  // dropped.
  std::vector<std::pair<std::string, PictureRef>> found;
  for (const std::string& key : keys)
    if (PictureRef picture = load(key)) found.emplace_back(key.substr(prefix.size()), picture);
  // The set yields byte order, which puts "frame10" before "frame2"; this sort puts them in
  // playing order.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return naturalLess(a.first, b.first); });

  std::vector<PictureRef> pictures;
  pictures.reserve(found.size());
  for (auto& entry : found) pictures.push_back(std::move(entry.second));
  return pictures;
}

void Resources::registerGenerated(std::string folderOrPath, PictureRef picture) {
  if (!picture) return;
  std::string key = keyOf(folderOrPath);
  // A picture named "ace" registered under "Cards" gets the key "Cards/ace", and one registered
  // under "Cards/ace" keeps that key. A picture without a name uses the path as given.
  if (!picture->name.empty() && lastPart(key) != picture->name)
    key = key.empty() ? picture->name : key + "/" + picture->name;
  // Replaces only the cache entry; whoever already holds the earlier picture keeps it.
  cache_[std::move(key)] = std::move(picture);
}

std::vector<PictureRef> Resources::loaded() const {
  std::vector<PictureRef> pictures;
  pictures.reserve(cache_.size());
  // The order is the map's byte order of keys, not playing order.
  for (const auto& [key, picture] : cache_) pictures.push_back(picture);
  return pictures;
}

PictureRef pictureFromImage(Image image, std::string name) {
  if (image.empty()) return nullptr;
  auto picture = std::make_shared<Picture>();
  picture->name = std::move(name);
  // The size must be copied before `image` is moved from below. `source` stays empty, which is how
  // loadAll recognises a picture with no file.
  picture->width = image.width;
  picture->height = image.height;
  picture->pixels = std::make_shared<const Image>(std::move(image));
  return picture;
}

}  // namespace platform
