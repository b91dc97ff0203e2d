#pragma once
// Line breaks for texts printed in columns of a fixed width. Breaks go at a blank or a
// hyphen within the break zone (the last columns of a line), at a "~" hint (removed from
// the text), or, inside a word that has no room, before the character with a hyphen.
// A control character other than line feed, carriage return and 0x15 takes no column, nor
// does a "[...]" right after one (a printer escape).

#include <string>

#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

// Wraps in place: width columns per line, the first line having usedColumns taken already;
// breakZone is how many columns before the end of a line a blank or hyphen may break
// (width: any). With continuation, a blank that breaks stays and "\" and a line feed follow
// it, so that the lines can be joined again; otherwise the blank becomes the line feed.
// A hyphen at a break (one of the text's or one added inside a word) may stand in the
// column after the width.
// When the first word has no room on the first line, the text starts with a line feed.
// A width below 1 leaves the text as it is.
void WrapText(CString& text, int width, int usedColumns, int breakZone, bool continuation);
void WrapText(std::string& text, int width, int usedColumns, int breakZone, bool continuation);

// Wraps a copy and appends its lines to the array (a last empty line is not appended).
void WrapTextToArray(const CString& text, CStringArray& lines, int width, int breakZone, int usedColumns,
                     bool continuation);
// The first line firstWidth columns wide, the others nextWidth; any blank may break.
void WrapTextToArray(const CString& text, CStringArray& lines, int firstWidth, int nextWidth);
