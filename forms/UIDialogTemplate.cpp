/*
 * Writes the header of an in-memory dialog template into a CFile: style, extended style, item
 * count, the rectangle converted to dialog units, then menu, window class, title and the font.
 * Each WORD and DWORD goes through qv's store helpers, and texts are written as 16-bit units
 * ending in a zero unit.
 */
#include "forms/UIDialogTemplate.h"

#include <cctype>

#include "base/ByteOrder.h"
#include "forms/UIUnitTable.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Scan.h"
#include "platform/win32/WindowStyles.h"

namespace {

void WriteWord(CFile& file, WORD value) {
  BYTE bytes[2];
  qv::StoreU16(bytes, 0, value);
  file.Write(bytes, sizeof bytes);
}

void WriteDword(CFile& file, DWORD value) {
  BYTE bytes[4];
  qv::StoreU32(bytes, 0, value);
  file.Write(bytes, sizeof bytes);
}

// Absent (0), a number (0xFFFF and the number) or a text.
void WriteNameOrNumber(CFile& file, std::string_view name) {
  if (name.empty()) {
    WriteWord(file, 0);
  } else if (std::isdigit(static_cast<unsigned char>(name.front()))) {
    int64_t number = 0;
    qv::ScanInteger(name, number);
    WriteWord(file, 0xFFFF);
    WriteWord(file, static_cast<WORD>(number));
  } else {
    WriteTemplateText(file, name);
  }
}

}  // namespace

void WriteTemplateText(CFile& file, std::string_view text) {
  // Each UTF-16 unit of the converted 1252 text is one word, followed by a terminating zero word.
  for (char16_t ch : qv::Cp1252ToUtf16(text)) WriteWord(file, ch);
  WriteWord(file, 0);
}

int WriteDialogTemplateHeader(CFile& file, DWORD style, DWORD exStyle, WORD itemCount, const RECT& rect,
                              std::string_view menu, std::string_view windowClass, std::string_view title) {
  RECT units = rect;
  RectToDialogUnits(units);
  // DS_SETFONT is always added because a point size and a face name always follow the title.
  WriteDword(file, style | DS_SETFONT | DS_3DLOOK);
  WriteDword(file, exStyle);
  WriteWord(file, itemCount);
  WriteWord(file, static_cast<WORD>(units.left));
  WriteWord(file, static_cast<WORD>(units.top));
  // Width and height are the differences of the converted edges.
  WriteWord(file, static_cast<WORD>(units.right - units.left));
  WriteWord(file, static_cast<WORD>(units.bottom - units.top));
  WriteNameOrNumber(file, menu);
  WriteNameOrNumber(file, windowClass);
  if (title.empty())
    WriteWord(file, 0);
  else
    WriteTemplateText(file, title);
  // Point size 10, followed by the face name.
  WriteWord(file, 10);
  WriteTemplateText(file, "SYSTEM");
  return 0;
}
