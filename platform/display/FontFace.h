#pragma once
// A LOGFONT made real: the Qt font, its metrics and the whole-pixel advance of every
// 1252 character. Measuring and drawing both use these advances, so drawn text is
// exactly as wide as its measured extent. An advance is read from the font the first
// time it is asked for, as each one loads its glyph.

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <array>
#include <string_view>

#include "platform/win32/GdiTypes.h"

namespace qv::display {

class FontFace {
 public:
  explicit FontFace(const LOGFONT& font);

  const QFont& Font() const { return font_; }
  const QRawFont& Raw() const { return raw_; }
  const TEXTMETRIC& Metrics() const { return metrics_; }
  int Advance(unsigned char ch) const { return advances_[ch] != kUnknown ? advances_[ch] : ReadAdvance(ch); }
  int Width(std::string_view text) const;
  quint32 Glyph(unsigned char ch) const { return glyphs_[ch]; }

 private:
  static constexpr int kUnknown = -1;
  int ReadAdvance(unsigned char ch) const;

  QFont font_;
  QRawFont raw_;
  QFontMetrics fontMetrics_;
  TEXTMETRIC metrics_;
  mutable std::array<int, 256> advances_;
  std::array<quint32, 256> glyphs_{};
};

// The face of a LOGFONT, made once per distinct font while the display runs.
const FontFace& FaceOf(const LOGFONT& font);
// Drops the faces made so far (before Qt goes).
void DropFontFaces();

}  // namespace qv::display
