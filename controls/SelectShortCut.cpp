/*
 * Makes a drop-down list whose items each point at a stored copy of a text "value", 0x01, rest.
 * The field value is the part before the 0x01, and SetValue selects the first item whose text
 * starts with the value and 0x01.
 */
#include "controls/SelectShortCut.h"

IMPLEMENT_DYNCREATE(CSelectShortCut, CUIComboBox)

namespace {
constexpr uint32_t kShortCutFlag = 0x400000;
}  // namespace

CUIWnd* CSelectShortCut::CreateUIObject() { return new CSelectShortCut; }

BOOL CSelectShortCut::PreCreateWindow(CREATESTRUCT& create) {
  create.style |= WS_CHILD | WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST;
  return CUIComboBox::PreCreateWindow(create);
}

int CSelectShortCut::PrepareCreate(CUICreatePara& cmd) {
  const int result = CUIComboBox::PrepareCreate(cmd);
  // The flag is set only when the base preparation answered 0.
  if (result == 0) SetUIFlags(kShortCutFlag);
  return result;
}

int CSelectShortCut::AddItem(LPCTSTR shown, std::string_view data) {
  const int item = CComboBox::AddString(shown);
  if (item < 0) return item;
  // The deque keeps earlier copies at their addresses as it grows, so each item's data pointer
  // stays valid while the combo lives.
  texts_.emplace_back(data);
  SetItemData(item, reinterpret_cast<DWORD_PTR>(&texts_.back()));
  return item;
}

const std::string* CSelectShortCut::ItemText(int item) const {
  if (item == CB_ERR) return nullptr;
  const DWORD_PTR data = GetItemData(item);
  // Items whose data is 0 or CB_ERR, such as items added without AddItem, have no text.
  return data == 0 || data == static_cast<DWORD_PTR>(CB_ERR) ? nullptr : reinterpret_cast<const std::string*>(data);
}

int CSelectShortCut::GetValue(CFeldInhalt& value) {
  const std::string* text = ItemText(GetCurSel());
  // A selected item whose text has no 0x01 reads empty, just like no selection.
  const size_t separator = text ? text->find('\x01') : std::string::npos;
  if (separator == std::string::npos) {
    value.SetText(CString());  // the empty bit
    return 1;
  }
  value.SetText(CString(text->substr(0, separator).c_str()));
  return 0;
}

int CSelectShortCut::SetValue(const CFeldInhalt& value) {
  if (value.IsEmpty()) {
    SetCurSel(-1);
    return 0;
  }
  // The separator is part of the prefix, so the value "A7" matches "A7\x01..." but not
  // "A70\x01...".
  const std::string prefix = std::string(value.GetText().GetString()) + '\x01';
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    const std::string* text = ItemText(i);
    if (text && text->starts_with(prefix)) {
      SetCurSel(i);
      return 0;
    }
  }
  SetCurSel(-1);
  return -1;
}
