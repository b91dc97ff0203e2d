#pragma once
// CUITableDrop: the table as a drop field. A drag over a cell is offered to that cell's
// control; a drag can start from a cell once the mouse moved past the drag threshold,
// and then the control starts it.

#include "base/ZANGetElem.h"
#include "controls/UIEdit.h"
#include "controls/UITable.h"

class CUITableDrop : public CUITable, public CUIDropChildNotfiy, public CZANGetElem {
 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUITableDrop::CreateUIObject; }

  DROPEFFECT DragEnter(CZANDropInfo* info) override;
  DROPEFFECT DragOver(CZANDropInfo* info) override;
  DROPEFFECT Drop(CZANDropInfo* info) override;
  void DragLeave(CZANDropInfo* info) override;
  void StartDrag() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The drop field of the cell's control at the point, with the control's window filled.
  CZANDropFeld* CellDropField(CPoint point);

  DragThreshold dragThreshold_;
  LPARAM pressedPoint_ = 0;
  bool startingDrag_ = false;
};
