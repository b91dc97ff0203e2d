/*
 * Chooser of article catalogues whose context menu creates, renames and deletes rows of
 * QVLeistungsverzeichnisse. Each action runs one SQL statement and changes the list only after it
 * succeeds. New and renamed catalogues are added through AddAndSelect, which finds the item by its
 * id, selects it and tells the parent. Deleting selects the first item, tells the parent and then
 * calls PostAnsatzAktualisieren.
 */
#include "calc/ChoiceLV.h"

#include <string>

#include "calc/AnsatzAktualisieren.h"
#include "data/SqlCursor.h"
#include "engine/EngineServices.h"
#include "forms/StringEingabeDialog.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/Menu.h"

using namespace qv::literals;

IMPLEMENT_DYNCREATE(CChoiceLV, CUIDBCombo)

BEGIN_MESSAGE_MAP(CChoiceLV, CUIDBCombo)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CUIWnd* CChoiceLV::CreateUIObject() { return new CChoiceLV; }

// Entering goes through DragOver, so every stage of a drag answers DROPEFFECT_NONE and nothing is
// dropped.
DROPEFFECT CChoiceLV::DragEnter(CZANDropInfo* info) { return DragOver(info); }
DROPEFFECT CChoiceLV::DragOver(CZANDropInfo*) { return DROPEFFECT_NONE; }
DROPEFFECT CChoiceLV::Drop(CZANDropInfo*) { return DROPEFFECT_NONE; }
void CChoiceLV::DragLeave(CZANDropInfo*) {}
void CChoiceLV::StartDrag() {}

bool CChoiceLV::AskName(const char* prompt, const CString& initial, CString& name) {
  CStringEingabeDialog dialog(prompt, initial);
  if (dialog.RunFormModal("StringEingabe", this) != 1) return false;
  name = dialog.GetResult();
  return true;
}

void CChoiceLV::OnContextMenu(CWnd*, CPoint point) {
  HMENU menu = ::CreatePopupMenu();
  // Renaming and deleting act on the selected catalogue, so they are greyed when SelectedId is 0;
  // that covers no selection and an item whose data is 0.
  const UINT onItem = SelectedId() != 0 ? MF_STRING : MF_STRING | MF_DISABLED | MF_GRAYED;
  ::AppendMenu(menu, MF_STRING, kNeu, "Neu");
  ::AppendMenu(menu, onItem, kUmbenennen, "Umbenennen");
  ::AppendMenu(menu, onItem, kLoeschen, std::string("Löschen"_cp).c_str());
  SetFocus();
  ::SetMenuDefaultItem(menu, kNeu, FALSE);
  // With TPM_RETURNCMD the chosen command id comes back as the return value, 0 when the menu is
  // dismissed, and no WM_COMMAND is sent. So the menu can be destroyed before the switch acts.
  const auto chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  switch (chosen) {
    case kNeu:
      NewCatalogue();
      break;
    case kUmbenennen:
      RenameCatalogue();
      break;
    case kLoeschen:
      DeleteCatalogue();
      break;
    default:
      break;
  }
}

void CChoiceLV::NewCatalogue() {
  CString name;
  if (!AskName("Neu", CString(), name)) return;
  CSqlCursor cursor;
  // bEuro is stored as 1 or 0 from IsNurEuro, and the generated lvID comes back.
  const int64_t id = cursor.InsertReturningId("INSERT INTO QVLeistungsverzeichnisse (lvName, bEuro) VALUES (?, ?)",
                                              {std::string(name.GetString()), int64_t{IsNurEuro() ? 1 : 0}});
  // An id of 0 counts as no row inserted, and the list stays as it was.
  if (id == 0) return;
  AddAndSelect(name, static_cast<int32_t>(id));
}

void CChoiceLV::RenameCatalogue() {
  const int selection = GetCurSel();
  const int32_t id = SelectedId();
  if (id == 0) return;
  CString old;
  // The current text is read before the input form runs, so the form opens with the old name.
  GetLBText(selection, old);
  CString name;
  if (!AskName("Umbenennen", old, name)) return;
  CSqlCursor cursor;
  if (!cursor.Execute("UPDATE QVLeistungsverzeichnisse SET lvName = ? WHERE lvID = ?",
                      {std::string(name.GetString()), int64_t{id}}))
    return;
  // The old item is removed and the new name re-added under the same id. AddAndSelect then finds
  // it by that id and selects it again.
  DeleteEntry(selection);
  AddAndSelect(name, id);
}

void CChoiceLV::DeleteCatalogue() {
  const int selection = GetCurSel();
  const int32_t id = SelectedId();
  if (id == 0) return;
  CSqlCursor cursor;
  if (!cursor.Execute("DELETE FROM QVLeistungsverzeichnisse WHERE lvID = ?", {int64_t{id}})) return;
  DeleteEntry(selection);
  // The deleted item can no longer be selected, so the first item is selected and the parent hears
  // the change.
  SetCurSel(0);
  NotifyParent();
  PostAnsatzAktualisieren();
}

int32_t CChoiceLV::SelectedId() const {
  const int selection = GetCurSel();
  // GetCurSel is negative when nothing is selected, and that maps to 0. Item data is cast to the
  // 32-bit lvID stored by AddEntry.
  return selection < 0 ? 0 : static_cast<int32_t>(GetItemData(selection));
}

void CChoiceLV::AddAndSelect(const CString& name, int32_t id) {
  AddEntry(name, nullptr, id);
  // By the id, not the name: another catalogue may have the same name.
  for (int index = 0; index < GetCount(); ++index)
    if (static_cast<int32_t>(GetItemData(index)) == id) {
      SetCurSel(index);
      break;
    }
  NotifyParent();
}

// The parent gets both the framework's selection change and CBN_SELENDOK, as after a pick made
// with the mouse.
void CChoiceLV::NotifyParent() {
  NotifySelectionChanged();
  SendNotifyCode(CBN_SELENDOK);
}
