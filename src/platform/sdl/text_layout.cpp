/*
 * Breaks styled runs into lines no wider than a limit where words allow it, with each line held as
 * segments of one style. Text is cut into words, spaces and newlines, gathered greedily into a
 * current line, and each finished line is merged and measured again. A maxWidth of zero or less
 * turns wrapping off, leaving newlines as the sole breaks.
 */
#include "platform/sdl/text_layout.h"

#include <algorithm>

namespace platform {

namespace {

struct Token {
  enum class Kind { Word, Space, Newline };
  Kind kind;
  std::string text;
  size_t run;
};

// Tokens never span two runs, so each has one style; tabs become single spaces.
std::vector<Token> tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '\n') {
        tokens.push_back({Token::Kind::Newline, "", r});
        ++i;
        continue;
      }
      const bool space = s[i] == ' ' || s[i] == '\t';
      size_t j = i;
      while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
      std::string piece = s.substr(i, j - i);
      if (space) std::replace(piece.begin(), piece.end(), '\t', ' ');
      tokens.push_back({space ? Token::Kind::Space : Token::Kind::Word, std::move(piece), r});
      i = j;
    }
  }
  return tokens;
}

// Joins the line's tokens into segments of one style and measures each as drawn.
LaidLine buildLine(FontCache& fonts, const std::vector<TextRun>& runs,
                   const std::vector<const Token*>& tokens, int pixelSize) {
  LaidLine line;
  for (const Token* t : tokens) {
    const TextRun& run = runs[t->run];
    if (!line.segments.empty() && line.segments.back().color == run.color &&
        line.segments.back().bold == run.bold) {
      line.segments.back().text += t->text;
    } else {
      line.segments.push_back({t->text, run.color, run.bold, 0, 0});
    }
  }
  float x = 0;
  for (auto& seg : line.segments) {
    seg.x = x;
    seg.width = float(fonts.width(pixelSize, seg.bold, seg.text));
    x += seg.width;
  }
  line.width = x;
  return line;
}

}  // namespace

TextLayout layoutText(FontCache& fonts, const std::vector<TextRun>& runs, int pixelSize,
                      float maxWidth) {
  TextLayout layout;
  TTF_Font* regular = fonts.font(pixelSize, false);
  // No lines at all here, unlike empty text, which still gets one empty line.
  if (!regular) return layout;
  layout.lineHeight = float(TTF_FontHeight(regular));
  layout.lineSkip = float(TTF_FontLineSkip(regular));

  const std::vector<Token> tokens = tokenize(runs);
  std::vector<const Token*> current;
  float x = 0;
  auto finish = [&] {
    // Spaces at a wrap point belong to neither line.
    if (maxWidth > 0)
      while (!current.empty() && current.back()->kind == Token::Kind::Space) current.pop_back();
    layout.lines.push_back(buildLine(fonts, runs, current, pixelSize));
    current.clear();
    x = 0;
  };
  for (const Token& t : tokens) {
    if (t.kind == Token::Kind::Newline) {
      finish();
      continue;
    }
    // Token widths serve to choose breaks; the final line width comes from the joined segments.
    const float w = float(fonts.width(pixelSize, runs[t.run].bold, t.text));
    if (maxWidth > 0) {
      // Drops spaces that would open a later line, while an indent on the first line stays.
      if (t.kind == Token::Kind::Space && current.empty() && !layout.lines.empty()) continue;
      const bool hasWord = std::any_of(current.begin(), current.end(),
                                       [](const Token* c) { return c->kind == Token::Kind::Word; });
      // With a limit of 200, a 60 wide word after 150 moves down. A word wider than the limit
      // stays whole and overruns it.
      if (t.kind == Token::Kind::Word && hasWord && x + w > maxWidth) finish();
    }
    current.push_back(&t);
    x += w;
  }
  // A newline ending the text adds no empty line after it.
  if (!current.empty() || layout.lines.empty()) finish();
  return layout;
}

}  // namespace platform
