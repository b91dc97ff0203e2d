#pragma once
// The in-memory dialog templates of the framework's dialog windows: the standard header
// (no items), the rectangle in dialog units, the font 10 "SYSTEM". Controls are made from
// the description afterwards.

#include <string_view>

#include "platform/mfc/File.h"
#include "platform/win32/WindowTypes.h"

// Style gets DS_SETFONT and DS_3DLOOK; the rectangle is in hundredths of a pixel. A menu
// or window class starting with a digit is written as its number. Answers 0.
int WriteDialogTemplateHeader(CFile& file, DWORD style, DWORD exStyle, WORD itemCount, const RECT& rect,
                              std::string_view menu, std::string_view windowClass, std::string_view title);
// 16-bit characters of the 1252 text and a zero.
void WriteTemplateText(CFile& file, std::string_view text);
