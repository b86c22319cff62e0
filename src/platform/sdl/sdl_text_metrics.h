#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ui/draw_list.h"

namespace platform {

// The two faces text is drawn in.
struct FontFiles {
  std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class FontCache;

// Measures text with the fonts the renderer draws it in. Without a readable font file it
// falls back to the estimate, so layout still works.
class SdlTextMetrics : public TextMetrics {
 public:
  explicit SdlTextMetrics(FontFiles files = {});
  explicit SdlTextMetrics(std::shared_ptr<FontCache> fonts);
  ~SdlTextMetrics() override;

  Vec2 measure(const std::vector<TextRun>& runs, float fontSize) const override;
  // False when neither face could be opened and measure() is only the estimate.
  bool hasFonts() const;

 private:
  std::shared_ptr<FontCache> fonts_;
  EstimatedTextMetrics estimate_;
};

}  // namespace platform
