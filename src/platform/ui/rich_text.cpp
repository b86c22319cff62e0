/*
 * Splits marked-up text into runs of one colour and weight in a single pass from left to right.
 * The scan finds a candidate tag, apply updates the colour stack or the bold depth, and the text
 * before the tag goes out in the style that held until then. A rejected tag changes nothing and is
 * not cut out, so it leaves with the text around it. No input is an error.
 */
#include "platform/ui/rich_text.h"

#include <array>
#include <cctype>
#include <utility>

namespace platform::ui {

namespace {

constexpr Color rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, 1};
}

constexpr std::array<std::pair<std::string_view, Color>, 11> kNamed{{
    {"white", rgb(255, 255, 255)},
    {"black", rgb(0, 0, 0)},
    {"red", rgb(255, 0, 0)},
    {"green", rgb(0, 128, 0)},
    {"blue", rgb(0, 0, 255)},
    {"yellow", rgb(255, 255, 0)},
    {"orange", rgb(255, 165, 0)},
    {"cyan", rgb(0, 255, 255)},
    {"magenta", rgb(255, 0, 255)},
    {"grey", rgb(128, 128, 128)},
    {"gray", rgb(128, 128, 128)},
}};

// Only `a` is lowered, so `b` must already be lower case, as the names in kNamed are. The cast
// matters because tolower is undefined for negative char values.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Style {
  Color color;
  bool bold = false;
};

}  // namespace

std::optional<Color> parseColor(std::string_view s) {
  if (!s.empty() && s[0] == '#') {
    // These two lengths also guarantee that every digit has its partner at i + 1 in the loop
    // below. Without the last pair alpha stays 1; "#FF000080" is red with alpha 128/255, about
    // 0.5.
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, ch = 0; i < s.size(); i += 2, ++ch) {
      const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[ch] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  for (auto& [name, c] : kNamed)
    if (equalsIgnoreCase(s, name)) return c;
  return std::nullopt;
}

// `text` must not view a string held in `out`: the runs are overwritten while `text` is still
// being read.
void parseRichText(std::string_view text, Color base, std::vector<TextRun>& out) {
  // Depth-limited stacks keep a hostile string from growing memory.
  constexpr size_t kMaxDepth = 16;
  std::array<Color, kMaxDepth> colors{};
  size_t colorDepth = 0;
  int boldDepth = 0;
  size_t used = 0;  // runs of `out` in use; the rest are kept for their buffers

  auto current = [&] {
    return Style{colorDepth ? colors[colorDepth - 1] : base, boldDepth > 0};
  };
  auto append = [&](std::string_view piece, Style st) {
    if (piece.empty()) return;
    // Merging here joins text across tags that had no effect: "a<b></b>b" becomes the single run
    // "ab".
    if (used > 0 && out[used - 1].color == st.color && out[used - 1].bold == st.bold) {
      out[used - 1].text.append(piece);
      return;
    }
    // A run left from an earlier call is overwritten in place, so its string can keep its
    // capacity.
    if (used == out.size()) out.emplace_back();
    TextRun& r = out[used++];
    r.text.assign(piece);
    r.color = st.color;
    r.bold = st.bold;
  };
  // Applies the tag `tag` (the text between '<' and '>'); false when it is not markup.
  auto apply = [&](std::string_view tag) {
    if (tag == "b") {
      ++boldDepth;
      return true;
    }
    if (tag == "/b") {
      if (boldDepth == 0) return false;
      --boldDepth;
      return true;
    }
    if (tag == "/color") {
      if (colorDepth == 0) return false;
      --colorDepth;
      return true;
    }
    constexpr std::string_view kOpen = "color=";
    // At full depth an opening tag stays as literal text and is not counted, so its closing tag
    // then ends the colour outside it.
    if (tag.substr(0, kOpen.size()) != kOpen || colorDepth == kMaxDepth) return false;
    std::string_view value = tag.substr(kOpen.size());
    // Quotes are dropped only as a pair; a lone one stays in the value and makes parseColor refuse
    // it.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    const auto c = parseColor(value);
    if (!c) return false;
    // Multiplied by the base alpha, not by that of the enclosing tag, so nesting does not fade a
    // colour further. Alpha 0.5 on a base of 0.5 gives 0.25.
    colors[colorDepth++] = {c->r, c->g, c->b, c->a * base.a};
    return true;
  };

  size_t literalFrom = 0, i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = text.find('>', i + 1);
    // Without another '>' no tag can follow, so the rest goes out as literal text after the loop.
    if (close == std::string_view::npos) break;
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    // A '<' inside the candidate starts a new candidate: "a<<b>" keeps the first '<'.
    if (const size_t nested = tag.find('<'); nested != std::string_view::npos) {
      i += 1 + nested;
      continue;
    }
    // Taken before apply changes the stacks, since the text ahead of the tag still has the old
    // look.
    const Style before = current();
    if (apply(tag)) {
      append(text.substr(literalFrom, i - literalFrom), before);
      literalFrom = close + 1;
    }
    i = close + 1;
  }
  append(text.substr(literalFrom), current());
  // Cuts off runs left from a longer earlier result; for empty text this removes them all.
  out.resize(used);
}

std::vector<TextRun> parseRichText(std::string_view text, Color base) {
  std::vector<TextRun> out;
  parseRichText(text, base, out);
  return out;
}

}  // namespace platform::ui
