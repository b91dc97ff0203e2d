/*
 * Offers drags and drops over the table to the form control of the cell under the pointer, and
 * lets that control start a drag. WindowProc watches the left button: a press starts the threshold
 * and keeps the point, a release resets the threshold, and a move past it calls StartDrag.
 * StartDrag and the drop methods all find the hit cell, fill its control through
 * ActivateCellControl or ActivateCellAt, and hand the work to that control's drop field.
 * startingDrag_ is true only while the control's own drag runs.
 */
#include "controls/UITableDrop.h"

CUIWnd* CUITableDrop::CreateUIObject() { return new CUITableDrop; }

LRESULT CUITableDrop::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      dragThreshold_.Start(lParam);
      pressedPoint_ = lParam;
      break;
    case WM_LBUTTONUP:
      // A release puts back a default-constructed threshold, so the next drag needs a new press.
      dragThreshold_ = DragThreshold();
      break;
    case WM_MOUSEMOVE:
      // While the cell control drags, moves are answered here and never reach the grid.
      if (startingDrag_) return 1;
      if (dragThreshold_.Exceeded(lParam)) {
        StartDrag();
        // The move that starts the drag is not passed on to the table.
        return 0;
      }
      break;
    default:
      break;
  }
  return CUITable::WindowProc(message, wParam, lParam);
}

CZANDropFeld* CUITableDrop::CellDropField(CPoint point) {
  ROWCOL row, col;
  // Only an enabled cell takes part; headers or a point outside the cells give null.
  if (HitTest(point, row, col) != GXHit::cell || !IsCellEnabled(row, col)) return nullptr;
  CWnd* window = ActivateCellControl(row, col, false);
  return window ? dynamic_cast<CZANDropFeld*>(CUIWndFromHwnd(window->m_hWnd)) : nullptr;
}

DROPEFFECT CUITableDrop::DragEnter(CZANDropInfo* info) { return DragOver(info); }

DROPEFFECT CUITableDrop::DragOver(CZANDropInfo* info) {
  // With no field under the point, the effect already in the info is answered unchanged.
  if (CZANDropFeld* field = CellDropField(info->point)) info->effect = field->DragOver(info);
  return info->effect;
}

DROPEFFECT CUITableDrop::Drop(CZANDropInfo* info) {
  DROPEFFECT effect = info->effect;
  // Drop makes the cell current, checking that it is enabled, before its control receives the
  // data.
  if (CWnd* window = ActivateCellAt(info->point, true, true))
    if (auto* field = dynamic_cast<CZANDropFeld*>(CUIWndFromHwnd(window->m_hWnd))) effect = field->Drop(info);
  // Only the nearest ancestor that accepts child drops is told, with this table's control id, even
  // when no cell took the drop.
  for (HWND parent = ::GetParent(m_hWnd); parent; parent = ::GetParent(parent)) {
    if (auto* container = dynamic_cast<CUIDropChildNotfiy*>(CUIWndFromHwnd(parent))) {
      container->OnChildDrop(info, GetDlgCtrlID());
      break;
    }
  }
  return effect;
}

void CUITableDrop::DragLeave(CZANDropInfo*) {}

void CUITableDrop::StartDrag() {
  // The press point, not the current one, is hit-tested. Each half is cast to short so that
  // negative client coordinates stay negative.
  const CPoint point(static_cast<short>(LOWORD(pressedPoint_)), static_cast<short>(HIWORD(pressedPoint_)));
  ROWCOL row, col;
  if (HitTest(point, row, col) != GXHit::cell) return;
  CWnd* window = ActivateCellControl(row, col, false);
  auto* field = window ? dynamic_cast<CZANDropFeld*>(CUIWndFromHwnd(window->m_hWnd)) : nullptr;
  if (!field) return;
  // No selection while the control drags; the release that ends it selects nothing.
  const bool selectionAllowed = IsSelectionAllowed();
  SetSelectionAllowed(false);
  CancelMouseTracking();
  startingDrag_ = true;
  field->StartDrag();
  startingDrag_ = false;
  SetSelectionAllowed(selectionAllowed);
}
