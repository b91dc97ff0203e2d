/*
 * Reads the "StringList" property of a control description as alternating text and key fields
 * split by 0x01. It fills a list box or combo box from these, with each text as an item and its
 * key as that item's data.
 */
#include "controls/StringList.h"

#include <string_view>

#include "forms/UICtrl.h"
#include "platform/mfc/Wnd.h"
#include "platform/runtime/Scan.h"

bool ForEachStringListItem(const CUICtrl& description, const std::function<void(const CString&, int32_t)>& add) {
  const std::optional<CString> list = description.GetProperty("StringList");
  if (!list) return false;
  std::string_view rest(list->GetString(), static_cast<size_t>(list->GetLength()));
  // One leading 0x01 is dropped; for example "\x01Red\x011\x01Blue\x012" gives (Red, 1) and then
  // (Blue, 2).
  if (!rest.empty() && rest.front() == '\x01') rest.remove_prefix(1);
  while (!rest.empty()) {
    const size_t textEnd = rest.find('\x01');
    const std::string_view text = rest.substr(0, textEnd);
    rest = textEnd == std::string_view::npos ? std::string_view() : rest.substr(textEnd + 1);
    const size_t keyEnd = rest.find('\x01');
    const std::string_view key = rest.substr(0, keyEnd);
    rest = keyEnd == std::string_view::npos ? std::string_view() : rest.substr(keyEnd + 1);
    int64_t number = 0;
    // The scan's result is not checked, and number starts at 0 before the scan.
    qv::ScanInteger(key, number);
    add(CString(std::string(text).c_str()), static_cast<int32_t>(number));
  }
  return true;
}

int FillListFromStringList(CWnd& list, const CUICtrl& description) {
  // Without the property the control is left untouched.
  if (!description.GetProperty("StringList")) return -1;
  char className[16] = {};
  ::GetClassName(list.m_hWnd, className, sizeof className);
  // Only the exact class name ComboBox takes the CB_ messages; every other window gets the LB_
  // ones.
  const bool combo = std::string_view(className) == "ComboBox";
  list.SendMessage(combo ? CB_RESETCONTENT : LB_RESETCONTENT);
  ForEachStringListItem(description, [&](const CString& text, int32_t data) {
    const LRESULT index = list.SendMessage(combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    // Item data is set only when the add gave an index, since add errors are negative.
    if (index >= 0)
      list.SendMessage(combo ? CB_SETITEMDATA : LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
  });
  return 0;
}
