/*
 * Builds the display text in one pass over the rendered characters, then converts the code page of
 * the whole text and swaps one byte after that conversion.
 */
#include "shell/MainFramePreview.h"

#include "base/OemText.h"

CString PreviewText(const CString& rendered) {
  CString text;
  for (int i = 0; i < rendered.GetLength(); ++i) {
    const char c = rendered[i];
    if (c == '\n') text += "\r\n";
    else if (static_cast<unsigned char>(c) == 0xCD) text += '=';
    else text += c;
  }
  OemToAnsiEuro(text);
  text.Replace('\xC7', '\x80');
  return text;
}
