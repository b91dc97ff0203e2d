#pragma once
// Fonts of the forms. A font specification is a text of items separated by "/": the
// face first ("" or "NULL" keeps the message font's), then "name=value" sets and
// "name*=value" multiplies a LOGFONT member (height, width, escapement, orientation,
// weight; italic, underline and strikeout take the value either way). Fonts are made
// once for each such text and height and kept for the rest of the program.

#include <string_view>

#include "platform/mfc/GdiObject.h"
#include "platform/win32/GdiTypes.h"

// Applies a specification to a font; a non-zero height replaces lfHeight only when the
// specification names a face.
void ParseFontSpec(LOGFONT& font, std::string_view specification, int height);

// The cached font of the pair, made from the message font on first use; a font that
// cannot be made falls back to "SYSTEM" at 10 points.
HFONT GetUIFont(std::string_view specification, int height);
CFont* GetUIFontObject(std::string_view specification, int height);

// Drops the cache without deleting the fonts: for tests whose kernel dropped its objects.
void ForgetUIFontsForTests();

// Pixels: the widest line with tabs expanded, and the lines ("\n" separated) times the
// line height of the font. An empty text measures (0, 0).
SIZE MeasureText(std::string_view text, int height, std::string_view specification);
// The same in the layout's hundredths of a pixel.
SIZE MeasureTextInUnits(std::string_view text, int height, std::string_view specification);
