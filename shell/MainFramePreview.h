#pragma once
// The display window's text from the rendered calculation (code page 850, "\n" line ends):
// CR LF line ends, the double line 0xCD as "=", code page 1252, the euro sign as 0x80.

#include "platform/mfc/String.h"

CString PreviewText(const CString& rendered);
