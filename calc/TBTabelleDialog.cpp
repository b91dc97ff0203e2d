/*
 * Builds the table's row context menu. A right click on an existing row records that row as the
 * action row and shows insert and delete items, whose commands go to the dialog.
 */
#include "calc/TBTabelleDialog.h"

#include "platform/mfc/Wnd.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/Input.h"
#include "platform/win32/Menu.h"

using namespace qv::literals;

CTBTabelleRecordBuffer::CTBTabelleRecordBuffer(CWnd& dialog) : dialog_(dialog) {
  SetCapabilities(kCanEdit | kCanInsert | kCanDelete);
}

int CTBTabelleRecordBuffer::OnCellRightClick(int32_t record, int32_t, UINT) {
  // A click outside the rows returns 0 and leaves the action row as it was.
  if (record < 0 || record >= GetRecordCount()) return 0;
  actionRow_ = record;
  const HMENU menu = ::CreatePopupMenu();
  ::AppendMenu(menu, MF_STRING, kCmdInsertRow, std::string("Zeile einfügen"_cp).c_str());
  ::AppendMenu(menu, MF_STRING, kCmdDeleteRow, std::string("Zeile löschen"_cp).c_str());
  POINT mouse{};
  ::GetCursorPos(&mouse);
  ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, mouse.x, mouse.y, 0, dialog_.GetSafeHwnd(), nullptr);
  ::DestroyMenu(menu);
  // The menu is the answer: the column's own context menu stays closed.
  return 1;
}
