#pragma once
// A cell control: what draws a cell and, for the current cell, what edits it. The grid
// owns the controls registered with it and asks the one named by a cell's style.

#include "platform/grid/GXStyle.h"

class CGXBrowserWnd;
class CWnd;

class CGXControl {
 public:
  explicit CGXControl(CGXBrowserWnd* grid) : grid_(grid) {}
  virtual ~CGXControl() = default;
  CGXControl(const CGXControl&) = delete;
  CGXControl& operator=(const CGXControl&) = delete;

  // Binds the control to the current cell.
  virtual void Init(ROWCOL row, ROWCOL col);
  virtual void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style);
  // The window edited in the cell, if any.
  virtual CWnd* GetWndPtr() const { return nullptr; }
  virtual bool GetModify() { return false; }
  virtual void SetModify(bool /*modified*/) {}
  // Writes the control's value into the cell; false refuses.
  virtual bool Store() { return true; }
  // Checks the control's value before it is stored; false refuses.
  virtual bool OnValidate() { return true; }
  // The grid's hooks for the control's cell.
  virtual bool OnStartEditing();
  virtual bool OnEndEditing();
  // Shows the control in its cell, or takes it away.
  virtual void Show() {}
  virtual void Hide() {}
  virtual RECT GetCellRect(ROWCOL row, ROWCOL col);

  void SetActive(bool active) { active_ = active; }
  bool IsActive() const { return active_; }
  bool IsInit() const { return row_ > 0 && col_ > 0; }
  ROWCOL GetRow() const { return row_; }
  ROWCOL GetCol() const { return col_; }
  CGXBrowserWnd* Grid() const { return grid_; }

 protected:
  // The kit's inner rectangle of a cell: the text's room inside the borders.
  static RECT GetTextRect(const RECT& rect);
  // The background of a cell in the style's interior colour, with its grid lines.
  static void DrawBackground(HDC dc, const RECT& rect, const CGXStyle& style);

 private:
  CGXBrowserWnd* grid_;
  ROWCOL row_ = -1;
  ROWCOL col_ = -1;
  bool active_ = false;
};

// The plain text cell: the style's value drawn in its colours and alignment.
class CGXStatic : public CGXControl {
 public:
  using CGXControl::CGXControl;
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;

 protected:
  // DrawText flags from the style's alignment and wrapping.
  static UINT FormatFlags(const CGXStyle& style);
  // Selects the style's font and colours; answers the font selected before.
  static HGDIOBJ SelectTextLook(HDC dc, const CGXStyle& style, HFONT& created);
};
