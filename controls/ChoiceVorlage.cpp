/*
 * Lists the template files of every configured folder in a title-sorted array and serves the
 * combo's incremental search from it: FetchFirst resets the cursor to entry 1, and FetchNext walks
 * forward until the sorted order passes the typed prefix. TemplatePathFor puts a name into the
 * file pattern and resolves it against the first folder; both the context menu and template
 * creation use it. Creating a template writes the file, rebuilds the list and opens the file.
 */
#include "controls/ChoiceVorlage.h"

#include <string>
#include <vector>

#include "base/FolderMenu.h"
#include "base/InstallationSetting.h"
#include "base/MsgPipe.h"
#include "base/PathList.h"
#include "base/ShellOpen.h"
#include "base/StringFunctions.h"
#include "base/WildCompare.h"
#include "forms/StringEingabeDialog.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/FileBytes.h"
#include "platform/system/Path.h"
#include "platform/win32/Menu.h"

IMPLEMENT_DYNCREATE(CChoiceVorlage, CChoiceCombo)

BEGIN_MESSAGE_MAP(CChoiceVorlage, CChoiceCombo)
  ON_WM_CREATE()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// Titles handed to the combo are cut to kSearchSize - 1 characters.
constexpr int kLongestTitle = CZANCombo::kSearchSize - 1;
constexpr const char* kDefaultFolders = "$P\\vorlagen";
constexpr const char* kBlankName = "_leer";
// A new RTF template without a blank: the document with the form's two commands.
constexpr std::string_view kEmptyRtf =
    "{\\rtf1\\ansi\\linkstyles\\paperw11907\\paperh16840 "
    "{\\*\\template QUOVEL.DOT}"
    "\\\\VORGANG(\"art\")\\par\r\n"
    "\\\\INCLUDE(\"kopf\")\\par\r\n}";

// The name without folder and extension.
CString FileTitle(const CString& path) {
  CString name;
  SplitDirName(path.GetString(), nullptr, &name);
  const int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : name;
}

// Splits at ';' and keeps empty pieces, so "a;;b" gives "a", "", "b". The result always holds at
// least one folder, which front() later relies on. A failed lookup of the setting uses the
// default.
std::vector<CString> TemplateFolders() {
  CString setting;
  if (GetInstallationSetting("VORLAGENPFAD", setting) != 0) setting = kDefaultFolders;
  std::vector<CString> folders;
  for (int start = 0;;) {
    const int end = setting.Find(';', start);
    folders.push_back(setting.Mid(start, (end < 0 ? setting.GetLength() : end) - start));
    if (end < 0) return folders;
    start = end + 1;
  }
}

bool ContainsSeparator(const CString& text) { return text.FindOneOf("\\/") >= 0; }

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && qv::CompareNoCase1252(std::string_view(text).substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

// Compares only file titles, over at most 256 characters, so the sort ignores folder and
// extension.
bool CVorlagenArray::CompareAndSwap(INT_PTR index) {
  CString& first = ElementAt(index);
  CString& second = ElementAt(index + 1);
  if (StrNICmpWild(FileTitle(first).GetString(), FileTitle(second).GetString(), 256) <= 0) return false;
  std::swap(first, second);
  return true;
}

CUIWnd* CChoiceVorlage::CreateUIObject() { return new CChoiceVorlage; }

int CChoiceVorlage::OnCreate(LPCREATESTRUCT create) {
  fileSpec_ = GetProperty("QVFileSpec").value_or(CString());
  ListTemplates();
  return CChoiceCombo::OnCreate(create);
}

// The list.

bool CChoiceVorlage::ListTemplates() {
  // Entries 0 and 1 are reset to empty before the files are appended, so an item's key is its
  // entry's index.
  templates_.SetSize(2);
  templates_[0].Empty();
  templates_[1].Empty();
  for (const CString& folder : TemplateFolders()) {
    CString pattern = fileSpec_;
    // The spec is resolved against each folder; its folder part must exist, and its name part is
    // the wildcard matched against each file.
    ResolvePath(pattern, folder.GetString());
    CString folderPart;
    CString namePattern;
    SplitDirName(pattern.GetString(), &folderPart, &namePattern);
    bool matched = false;
    if (const std::optional<std::string> local = qv::FindExisting(folderPart.GetString())) {
      for (const qv::FolderEntry& entry : qv::ListFolder(*local)) {
        if (entry.folder || !MatchesPattern(entry.name, namePattern.GetString())) continue;
        matched = true;
        // A "_leer." file, matched regardless of case, still counts as a match for the warning but
        // is left out of the list as the blank.
        if (!StartsWithNoCase(entry.name, "_leer.")) templates_.Add(folderPart + entry.name.c_str());
      }
    }
    // A spec containing "\" or "/" never warns, even when nothing matched.
    if (!matched && !ContainsSeparator(fileSpec_))
      CTMsgPipeHandler::GetCurrent().Warning(
          "Der Vorlagen(teil)pfad\n%s\nexistiert nicht oder ist leer.\nSiehe Quovel.ini: Variable VORLAGENPFAD",
          folder.GetString());
  }
  templates_.Sort();
  return true;
}

CString CChoiceVorlage::GetVorlagePath(int n) const {
  // Only an array with no entries at all throws; an index outside the list gets the empty entry 0.
  if (templates_.IsEmpty()) AfxThrowInvalidArgException();
  return templates_[n >= 0 && n < templates_.GetSize() ? n : 0];
}

CString CChoiceVorlage::TemplatePathFor(const CString& name) const {
  CString path = fileSpec_;
  path.Replace("*", name);
  // Resolved as the list resolves its folders, so "$P" and the like work here too.
  ResolvePath(path, TemplateFolders().front().GetString());
  return path;
}

// Searching.

bool CChoiceVorlage::FetchFirst(const char* search, CString& foundText, int32_t& foundKey) {
  // Without search text, a key from 1 to size-1 returns its own title directly. Key 0 or an
  // out-of-range key falls through to a search with an empty prefix.
  if (!search) {
    if (foundKey > 0 && foundKey < templates_.GetSize()) {
      foundText = FileTitle(templates_[foundKey]).Left(kLongestTitle);
      return true;
    }
    search = "";
  }
  nextIndex_ = 1;
  return FetchNext(search, foundText, foundKey);
}

bool CChoiceVorlage::FetchNext(const char* search, CString& foundText, int32_t& foundKey) {
  // The trailing "*" makes the compare a prefix test: "br" becomes "br*", compared over its 3
  // characters.
  const CString pattern = CString(search) + "*";
  while (nextIndex_ < templates_.GetSize()) {
    const int index = nextIndex_++;
    const CString title = FileTitle(templates_[index]);
    const int order = StrNICmpWild(pattern.GetString(), title.GetString(), pattern.GetLength());
    // A positive order means the title still sorts before the prefix, so the scan goes on. A
    // negative order means the title sorts after it.
    if (order > 0) continue;
    if (order < 0) return false;  // sorted: nothing later matches
    foundText = title.Left(kLongestTitle);
    foundKey = index;
    return true;
  }
  return false;
}

// The context menu.

void CChoiceVorlage::OnContextMenu(CWnd*, CPoint point) {
  const int selection = GetCurSel();
  // Item data holds the entry index. With no selection, entry 0 is used, which is empty, so
  // "Bearbeiten" is left out of the menu.
  const CString current = GetVorlagePath(selection >= 0 ? static_cast<int>(GetItemData(selection)) : 0);
  HMENU menu = ::CreatePopupMenu();
  if (!current.IsEmpty()) ::AppendMenu(menu, MF_STRING, kEdit, "Bearbeiten");
  ::AppendMenu(menu, MF_STRING, kOpenFolder, "Verzeichnis \xF6" "ffnen");
  ::AppendMenu(menu, MF_STRING, kNew, "Neu");
  SetFocus();
  // TPM_RETURNCMD returns the chosen command instead of posting it, so the switch below handles it
  // and the menu can be destroyed at once; 0 means nothing was chosen.
  const auto chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  switch (chosen) {
    case kEdit:
      ShellOpen(current.GetString());
      break;
    case kOpenFolder: {
      CString folder;
      // With no template selected, the folder is taken from a path built for the dummy name "x",
      // which gives the first template folder.
      SplitDirName((current.IsEmpty() ? TemplatePathFor("x") : current).GetString(), &folder, nullptr);
      ShellOpen(folder.GetString());
      break;
    }
    case kNew: {
      CString name;
      if (AskTemplateName(name)) CreateTemplate(name);
      break;
    }
    default:
      break;
  }
}

bool CChoiceVorlage::AskTemplateName(CString& name) {
  CStringEingabeDialog dialog("Name der neuen Vorlage", CString());
  if (dialog.RunFormModal("StringEingabe", this) != IDOK) return false;
  name = dialog.GetResult();
  return true;
}

bool CChoiceVorlage::CreateTemplate(const CString& name) {
  CMsgPipeHandler& messages = CTMsgPipeHandler::GetCurrent();
  const CString target = TemplatePathFor(name);
  const std::string_view targetPath(target.GetString(), static_cast<size_t>(target.GetLength()));
  // Overwriting an existing file needs the user's consent; declining reports the error and returns
  // false.
  if (qv::FindExisting(targetPath) && !AskYes("Datei %s existiert schon ! \xDC" "berschreiben", target.GetString())) {
    messages.Error("Datei %s konnte nicht angelegt werden", target.GetString());
    return false;
  }
  const CString blank = TemplatePathFor(kBlankName);
  bool written = false;
  // A blank "_leer" file beside the target is copied byte for byte. Otherwise an RTF spec gets the
  // minimal RTF document and any other spec gets an empty file.
  if (qv::FindExisting(blank.GetString())) {
    std::string bytes;
    written = qv::ReadFileBytes(blank.GetString(), bytes) && qv::WriteFileBytes(targetPath, bytes);
  } else {
    const int star = fileSpec_.Find('*');
    // Looks at the text after the first "*", ignoring case: "*.rtf" and "*.RTF" count as RTF,
    // while "brief*.doc" does not.
    const bool rtf = star >= 0 && fileSpec_.Mid(star + 1).CompareNoCase(".rtf") == 0;
    written = qv::WriteFileBytes(targetPath, rtf ? kEmptyRtf : std::string_view());
  }
  if (!written) {
    messages.Error("Datei %s konnte nicht angelegt werden", target.GetString());
    return false;
  }
  // Relisting adds the new file to the entries before it is opened.
  ListTemplates();
  ShellOpen(targetPath);
  return true;
}
