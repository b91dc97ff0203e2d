/*
 * Turns a LOGFONT into a Qt font of the right pixel size, a raw font, and a glyph index for each
 * 1252 byte. It also fills a TEXTMETRIC from Qt's metrics. Advances are read lazily and cached in
 * the face. FaceOf keeps one face per name, height, weight, italic, underline and strike-out, and
 * DropFontFaces frees them all.
 */
#include "platform/display/FontFace.h"

#include <QFontMetrics>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "platform/runtime/CodePage.h"

namespace qv::display {
namespace {

constexpr int kDefaultEm = 13;

QFont MakeFont(const LOGFONT& logFont, int pixelSize) {
  QFont font(QString::fromUtf8(Cp1252ToUtf8(logFont.lfFaceName)));
  font.setPixelSize(std::max(1, pixelSize));
  // Qt 6's QFont::Weight uses the same 100 to 900 scale, so the clamped value casts directly; a
  // weight of zero keeps Qt's default.
  if (logFont.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(logFont.lfWeight, 100, 900)));
  font.setItalic(logFont.lfItalic != 0);
  font.setUnderline(logFont.lfUnderline != 0);
  font.setStrikeOut(logFont.lfStrikeOut != 0);
  // With no kerning and no subpixel rendering, each character's advance does not depend on its
  // neighbours, which lets Width add advances one by one.
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  return font;
}

// A positive height is the cell (ascent + descent): the largest size whose cell fits.
int PixelSizeFor(const LOGFONT& logFont) {
  // A negative height is the em size itself: -13 gives 13 pixels.
  if (logFont.lfHeight < 0) return -logFont.lfHeight;
  if (logFont.lfHeight == 0) return kDefaultEm;
  int size = logFont.lfHeight;
  // The size starts at the height and shrinks one pixel at a time. For example, if size 16 gives
  // an 18-pixel cell and 14 gives a 16-pixel cell, height 16 yields 14. It never goes below 1.
  while (size > 1) {
    const QFontMetrics metrics(MakeFont(logFont, size));
    if (metrics.ascent() + metrics.descent() <= logFont.lfHeight) break;
    --size;
  }
  return size;
}

QChar UnicodeOf(unsigned char ch) { return QChar(static_cast<char16_t>(ToUnicode(CodePage::Cp1252, ch))); }

}  // namespace

FontFace::FontFace(const LOGFONT& logFont)
    : font_(MakeFont(logFont, PixelSizeFor(logFont))),
      raw_(QRawFont::fromFont(font_)),
      fontMetrics_(font_) {
  const int em = font_.pixelSize();
  const QFontMetrics& metrics = fontMetrics_;
  // Every advance starts unknown. Control bytes below 0x20 are set to zero width up front, so they
  // never add width.
  advances_.fill(kUnknown);
  for (int ch = 0; ch < 256; ++ch) {
    const QList<quint32> glyphs = raw_.glyphIndexesForString(QString(UnicodeOf(static_cast<unsigned char>(ch))));
    // A byte the raw font has no glyph for maps to glyph 0.
    glyphs_[ch] = glyphs.isEmpty() ? 0 : glyphs.front();
    if (ch < 0x20) advances_[ch] = 0;
  }
  metrics_.tmAscent = metrics.ascent();
  metrics_.tmDescent = metrics.descent();
  metrics_.tmHeight = metrics_.tmAscent + metrics_.tmDescent;
  // Internal leading is the cell minus the em size: a 16-pixel cell at em 13 gives 3.
  metrics_.tmInternalLeading = std::max(0, static_cast<int>(metrics_.tmHeight) - em);
  metrics_.tmExternalLeading = std::max(0, metrics.leading());
  metrics_.tmAveCharWidth = metrics.averageCharWidth();
  metrics_.tmMaxCharWidth = metrics.maxWidth();
  metrics_.tmWeight = logFont.lfWeight ? logFont.lfWeight : FW_NORMAL;
  metrics_.tmItalic = logFont.lfItalic;
  metrics_.tmUnderlined = logFont.lfUnderline;
  metrics_.tmStruckOut = logFont.lfStrikeOut;
  metrics_.tmFirstChar = 0x20;
  metrics_.tmLastChar = 0xFF;
  metrics_.tmDefaultChar = '?';
  metrics_.tmBreakChar = ' ';
  metrics_.tmDigitizedAspectX = 96;
  metrics_.tmDigitizedAspectY = 96;
  metrics_.tmPitchAndFamily = font_.fixedPitch() ? 0 : 1;  // bit 0 set means variable pitch
  metrics_.tmCharSet = logFont.lfCharSet;
}

int FontFace::ReadAdvance(unsigned char ch) const {
  // The value is written into the mutable cache, so the next Advance of this byte skips the font.
  advances_[ch] = fontMetrics_.horizontalAdvance(UnicodeOf(ch));
  return advances_[ch];
}

int FontFace::Width(std::string_view text) const {
  int width = 0;
  for (char ch : text) width += Advance(static_cast<unsigned char>(ch));
  return width;
}

namespace {
using FaceKey = std::tuple<std::string, LONG, LONG, BYTE, BYTE, BYTE>;
std::map<FaceKey, std::unique_ptr<FontFace>>& Faces() {
  static std::map<FaceKey, std::unique_ptr<FontFace>> faces;
  return faces;
}
}  // namespace

void DropFontFaces() { Faces().clear(); }

const FontFace& FaceOf(const LOGFONT& font) {
  using Key = FaceKey;
  auto& faces = Faces();
  Key key{std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)), font.lfHeight,
          font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut};
  // operator[] inserts an empty pointer for a new key, which the next line fills. Map nodes never
  // move, so the returned reference stays valid until DropFontFaces clears the map.
  auto& face = faces[key];
  if (!face) face = std::make_unique<FontFace>(font);
  return *face;
}

}  // namespace qv::display
