#include "shell/AboutDlg.h"

#include <string>

#include "base/Datum.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/StringTable.h"
#include "shell/ShellStrings.h"

namespace {

// A missing string id yields an empty text, so the replacements on it then change nothing.
std::string TextOf(UINT id) { return std::string(qv::LookupString(id).value_or("")); }

}  // namespace

CString CAboutDlg::Title(ApplicationInfo& info) {
  CString title(TextOf(kIdsAboutTitle));
  title.Replace("%s", info.GetInfoString(ApplicationInfo::kTitle));
  return title;
}

CString CAboutDlg::Copyright(ApplicationInfo& info) {
  CDatum versionDate;
  versionDate.Parse(info.GetInfoString(ApplicationInfo::kVersionDate));
  CString text(TextOf(kIdsCopyright));
  const std::string firstYear = std::to_string(info.FirstYear());
  const std::string versionYear = std::to_string(versionDate.Year());
  // The first "%d" gets the first year and every later "%d" gets the version date's year, so
  // "%d-%d" reads first year, dash, version year.
  const int first = text.Find("%d");
  if (first >= 0) text = text.Left(first) + firstYear + text.Mid(first + 2);
  text.Replace("%d", versionYear);
  return text;
}

BOOL CAboutDlg::OnInitDialog() {
  CUIDialog::OnInitDialog();
  SetWindowText(Title(info_));
  const auto show = [this](int id, const CString& text) {
    // Controls absent from the dialog template are skipped.
    if (CWnd* control = GetDlgItem(id)) control->SetWindowText(text);
  };
  show(kVersionField, info_.FormatVersionText());
  show(kCopyrightField, Copyright(info_));
  show(kAboutTextField, info_.GetInfoString(ApplicationInfo::kAboutText));
  CenterWindow();
  if (CWnd* first = GetDlgItem(1)) first->SetFocus();
  // FALSE, as focus was set explicitly just above.
  return FALSE;
}
