#pragma once
// The cell control of a table column: hosts the column's form control, shows it over the
// current cell while that cell is edited and draws every other cell with a tab static.
// Values reach the record buffer through the table, never through Store.

#include "controls/GXTabStatic.h"
#include "platform/grid/GXWndWrapper.h"

class CUITable;
class CUIWnd;

class CUIWrapper : public CGXWndWrapper {
 public:
  CUIWrapper(CUITable* table, CWnd* window);

  bool GetModify() override;
  void SetModify(bool modified) override;
  bool Store() override { return true; }
  bool OnStartEditing() override;
  RECT GetCellRect(ROWCOL row, ROWCOL col) override;
  void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) override;
  void Show() override;
  void Hide() override;

  CUIWnd* GetControl() const { return control_; }
  bool HasEditingStarted() const { return editingStarted_; }

 private:
  // A disabled control is never shown as a window.
  bool IsControlDisabled() const;

  CGXTabStatic renderer_;
  CUIWnd* control_;
  CUITable* table_;
  bool editingStarted_ = false;
};
