#pragma once
// Texts of the DOS code page 850 (template, fee-table and engine texts) and the program's
// code page 1252, one byte for one byte, the euro sign kept as the byte 0x80 in both:
// the DOS files hold the euro as 0x80, which is "Ç" in code page 850. Convert only texts
// that come from code page 850 sources.

#include "platform/mfc/String.h"

// 850 to 1252. Every "Ç" produced becomes 0x80 (the euro); line-drawing characters become
// "|", "-" or "+" by shape, shades and blocks "#", dotless i "i" and the double low line "_".
void OemToAnsiEuro(CString& text);

// 1252 to 850. 0x80 stays; characters 850 lacks become their nearest ASCII form (quotes,
// dashes, "..." as ".", S/Z/Y without their marks, OE as O) or "?".
void AnsiToOemEuro(CString& text);
