#pragma once
// A text cell that expands tabs and reads two markups at the start of its text: an icon
// ("$$(" a hexadecimal icon handle, one closing character) and a text colour
// ("$RGB(r,g,b)"). A markup that is not complete is drawn as plain text.

#include "platform/grid/GXControl.h"

class CGXTabStatic : public CGXStatic {
 public:
  using CGXStatic::CGXStatic;
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
};
