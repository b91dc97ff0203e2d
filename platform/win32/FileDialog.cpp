/*
 * Runs the file and folder dialogs either as a blocking call answered by a responder or, when
 * shown live, as a modal dialog built from a template. Both paths pass each chosen name through
 * Accept, which joins it to the starting folder, adds the default extension and applies the
 * existence flags. In the live dialog a LiveState stored in DWLP_USER carries the request, whose
 * initialFolder follows the user between folders, and collects the accepted paths RunLiveDialog
 * returns after OK.
 */
#include "platform/win32/FileDialog.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/system/Path.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/DialogTemplateBytes.h"
#include "platform/win32/Focus.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Sound.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowStyles.h"

namespace {

// True only when the path resolves through FindExisting and stat succeeds; with folder set it must
// also be a directory.
bool Exists(const std::string& path, bool folder) {
  const std::optional<std::string> local = qv::FindExisting(path);
  struct stat info {};
  return local && ::stat(local->c_str(), &info) == 0 && (!folder || S_ISDIR(info.st_mode));
}

// Everything before the last slash or backslash, keeping a leading root: "/a/b" gives "/a", "/b"
// gives "/", and a bare "b" gives an empty string.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// The full path of a chosen name, or nothing when the flags refuse it.
std::optional<std::string> Accept(std::string name, const qv::FileDialogRequest& request) {
  if (name.empty()) return std::nullopt;
  std::string path = qv::JoinPath(request.initialFolder, name);
  // The dot is searched from the last separator, so only the final component counts: with
  // extension txt, "dir.x/readme" becomes "dir.x/readme.txt" while "notes.md" is kept.
  const size_t slash = path.find_last_of("/\\");
  if (!request.defaultExtension.empty() && path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos)
    path += "." + request.defaultExtension;
  // A path without a folder part skips the folder test; with either flag the folder must exist,
  // and OFN_FILEMUSTEXIST then also needs the file itself.
  if ((request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !FolderOf(path).empty() && !Exists(FolderOf(path), true))
    return std::nullopt;
  if ((request.flags & OFN_FILEMUSTEXIST) && !Exists(path, false)) return std::nullopt;
  return path;
}


// The live dialog: a folder line, the folder's subfolders ("[name]", "[..]" for the parent)
// and the files the chosen filter matches, the file name and the filter. A double click
// enters a folder or takes a file; OK takes the names typed (quoted when several), enters a
// folder named there, and keeps the dialog open on a name the flags refuse.
enum LiveId : WORD { kFolderEdit = 1001, kEntries, kNameEdit, kFilterBox };


struct LiveState {
  qv::FileDialogRequest request;  // initialFolder is the folder shown
  bool foldersOnly = false;       // the folder dialog: OK takes the folder shown
  std::vector<std::string> chosen;
};

// Patterns are split at ";" and compared case-insensitively, empty pieces skipped: "*.txt;*.md"
// matches "README.MD".
bool MatchesAny(const std::string& name, const std::string& patterns) {
  std::string_view rest = patterns;
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string pattern(rest.substr(0, end));
    if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

void FillEntries(HWND dialog, LiveState& state) {
  SetDlgItemText(dialog, kFolderEdit, state.request.initialFolder.c_str());
  const HWND list = GetDlgItem(dialog, kEntries);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  const int filter = static_cast<int>(SendDlgItemMessage(dialog, kFilterBox, CB_GETCURSEL, 0, 0));
  // A current filter outside the list, including no selection, falls back to "*", so every file is
  // listed.
  const std::string patterns =
      filter >= 0 && filter < static_cast<int>(state.request.filters.size()) ? state.request.filters[filter].second : "*";
  // "[..]" is kept first even at the root or for a folder that cannot be found; the sort below
  // starts past it.
  std::vector<std::string> folders{"[..]"};
  std::vector<std::string> files;
  const std::optional<std::string> local = qv::FindExisting(state.request.initialFolder);
  for (const qv::FolderEntry& entry : local ? qv::ListFolder(*local) : std::vector<qv::FolderEntry>{}) {
    // Subfolders are listed even in the folder dialog; files only in the file dialog and only when
    // the filter matches.
    if (entry.folder) {
      folders.push_back("[" + entry.name + "]");
    } else if (!state.foldersOnly && MatchesAny(entry.name, patterns)) {
      files.push_back(entry.name);
    }
  }
  std::sort(folders.begin() + 1, folders.end());
  std::sort(files.begin(), files.end());
  for (const std::vector<std::string>* group : {&folders, &files})
    for (const std::string& name : *group) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

// Enters the subfolder ("..": the parent); false when there is none.
bool EnterFolder(HWND dialog, LiveState& state, const std::string& name) {
  std::string folder = state.request.initialFolder;
  if (name == "..") {
    // A trailing slash is dropped first: "/a/b/" and "/a/b" both give "/a", "/a" gives "/", and a
    // name with no separator ends up as the root.
    folder = FolderOf(folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder);
    if (folder.empty()) folder = "/";
  } else {
    folder = qv::JoinPath(folder, name);
  }
  // Nothing changes when the target is no folder; on success the typed name is cleared and the
  // list refilled.
  if (!Exists(folder, true)) return false;
  state.request.initialFolder = folder;
  SetDlgItemText(dialog, kNameEdit, "");
  FillEntries(dialog, state);
  return true;
}

// The names typed: one, or with multiple selection several in double quotes.
std::vector<std::string> TypedNames(const std::string& text, bool multiple) {
  // Without multiple selection or any quote the whole text is one name.
  if (!multiple || text.find('"') == std::string::npos) return text.empty() ? std::vector<std::string>{} : std::vector{text};
  std::vector<std::string> names;
  // Only quoted parts count: "a.txt" x "b.txt" "" yields a.txt and b.txt, dropping the unquoted x,
  // the empty pair and any unclosed quote.
  for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open)) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

void TakeNames(HWND dialog, LiveState& state) {
  const std::string typed = qv::GetWindowTextString(GetDlgItem(dialog, kNameEdit));
  if (typed.empty()) return;
  // A typed name naming an existing subfolder is entered rather than chosen.
  if (Exists(qv::JoinPath(state.request.initialFolder, typed), true) && EnterFolder(dialog, state, typed)) return;
  std::vector<std::string> chosen;
  for (const std::string& name : TypedNames(typed, (state.request.flags & OFN_ALLOWMULTISELECT) != 0)) {
    const std::optional<std::string> path = Accept(name, state.request);
    // One refused name beeps and returns before state.chosen changes, so the dialog stays open
    // with the text as typed.
    if (!path) {
      MessageBeep(MB_ICONEXCLAMATION);
      return;
    }
    chosen.push_back(*path);
  }
  state.chosen = std::move(chosen);
  EndDialog(dialog, IDOK);
}

// Mirrors the selected files into the name edit in the form TypedNames reads: one name as is,
// several quoted and space-separated. Selected folders are ignored; with no file selected the edit
// keeps its text.
void ShowSelection(HWND dialog) {
  const HWND list = GetDlgItem(dialog, kEntries);
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
    char text[512] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    if (text[0] != '[') names.emplace_back(text);
  }
  if (names.empty()) return;
  std::string shown = names.front();
  if (names.size() > 1) {
    shown.clear();
    for (const std::string& name : names) shown += (shown.empty() ? "\"" : " \"") + name + "\"";
  }
  SetDlgItemText(dialog, kNameEdit, shown.c_str());
}

INT_PTR LiveProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // WM_INITDIALOG carries the LiveState; until it is stored every other message finds null and
    // returns FALSE.
    SetWindowLongPtr(dialog, DWLP_USER, lParam);
    auto& state = *reinterpret_cast<LiveState*>(lParam);
    for (const auto& [text, patterns] : state.request.filters)
      SendDlgItemMessage(dialog, kFilterBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // filterIndex counts from 1: 2 selects the second entry, and 0 or less selects the first.
    SendDlgItemMessage(dialog, kFilterBox, CB_SETCURSEL, static_cast<WPARAM>(std::max(state.request.filterIndex - 1, 0)), 0);
    SetDlgItemText(dialog, kNameEdit, state.request.fileName.c_str());
    FillEntries(dialog, state);
    const HWND name = GetDlgItem(dialog, kNameEdit);
    // The folder dialog has no name edit, so the focus goes to the list; FALSE tells the dialog
    // manager the focus was set here.
    SetFocus(name ? name : GetDlgItem(dialog, kEntries));
    return FALSE;
  }
  auto* state = reinterpret_cast<LiveState*>(GetWindowLongPtr(dialog, DWLP_USER));
  if (message != WM_COMMAND || !state) return FALSE;
  const WORD id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == IDOK) {
    // Enter in the folder line goes to that folder.
    if (GetFocus() == GetDlgItem(dialog, kFolderEdit)) {
      const std::string folder = qv::GetWindowTextString(GetDlgItem(dialog, kFolderEdit));
      if (Exists(folder, true)) {
        state->request.initialFolder = folder;
        FillEntries(dialog, *state);
      }
      return TRUE;
    }
    if (state->foldersOnly) {
      state->chosen = {state->request.initialFolder};
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    TakeNames(dialog, *state);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  } else if (id == kFilterBox && code == CBN_SELCHANGE) {
    FillEntries(dialog, *state);
  } else if (id == kEntries && code == LBN_SELCHANGE) {
    ShowSelection(dialog);
  } else if (id == kEntries && code == LBN_DBLCLK) {
    char text[512] = {};
    // The caret index is read, so in a multi-selection list the double-clicked item is the one
    // taken.
    const LRESULT index = SendDlgItemMessage(dialog, kEntries, LB_GETCARETINDEX, 0, 0);
    SendDlgItemMessage(dialog, kEntries, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    const std::string name = text;
    if (name.starts_with('[')) {
      // Brackets are stripped, so "[..]" enters the parent.
      EnterFolder(dialog, *state, name.substr(1, name.size() - 2));
    } else if (!name.empty()) {
      // A file is put into the name edit and taken as if typed, so the same checks apply.
      SetDlgItemText(dialog, kNameEdit, name.c_str());
      TakeNames(dialog, *state);
    }
  }
  return TRUE;
}

// Builds the template in dialog units; the folder dialog omits the name and filter rows and labels
// its button OK.
std::vector<std::string> RunLiveDialog(LiveState& state) {
  const qv::FileDialogRequest& request = state.request;
  const bool multiple = (request.flags & OFN_ALLOWMULTISELECT) != 0;
  const std::string title = !request.title.empty() ? request.title
                            : state.foldersOnly   ? "Ordner w\xE4hlen"
                            : request.open        ? "\xD6" "ffnen"
                                                  : "Speichern unter";
  qv::DialogTemplateBytes box(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 260, 160, title);
  box.Item("Static", "Suchen in:", 0xFFFF, SS_LEFT, 7, 8, 40, 8);
  box.Item("Edit", "", kFolderEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 6, 203, 12);
  box.Item("ListBox", "", kEntries,
           WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | (multiple ? LBS_EXTENDEDSEL : 0), 7, 22, 246, 94);
  if (!state.foldersOnly) {
    box.Item("Static", "Dateiname:", 0xFFFF, SS_LEFT, 7, 124, 40, 8);
    box.Item("Edit", "", kNameEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 122, 150, 12);
    box.Item("Static", "Dateityp:", 0xFFFF, SS_LEFT, 7, 141, 40, 8);
    box.Item("ComboBox", "", kFilterBox, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 50, 139, 150, 60);
  }
  box.Item("Button", state.foldersOnly ? "OK" : request.open ? "\xD6" "&ffnen" : "&Speichern", IDOK,
           WS_TABSTOP | BS_DEFPUSHBUTTON, 205, 121, 48, 14);
  box.Item("Button", "Abbrechen", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 205, 138, 48, 14);
  // An empty start folder becomes ".", so listing and joining start from there.
  if (state.request.initialFolder.empty()) state.request.initialFolder = ".";
  // Cancel, Escape and a failure to create the dialog all return no paths; state.chosen is read
  // only after OK.
  if (DialogBoxIndirectParam(nullptr, box.Get(), request.owner, LiveProc, reinterpret_cast<LPARAM>(&state)) != IDOK)
    return {};
  return state.chosen;
}

}  // namespace

namespace qv {

// Reads pairs separated by bars, stopping at an empty text or a text with no bar:
// "Text|*.txt|All|*.*||" gives (Text, *.txt) and (All, *.*); a last pattern without its closing
// bar is still taken.
std::vector<std::pair<std::string, std::string>> ParseFileFilter(std::string_view filter) {
  std::vector<std::pair<std::string, std::string>> entries;
  while (!filter.empty() && filter.front() != '|') {
    const size_t textEnd = filter.find('|');
    if (textEnd == std::string_view::npos) break;
    const std::string_view text = filter.substr(0, textEnd);
    filter.remove_prefix(textEnd + 1);
    const size_t patternEnd = filter.find('|');
    entries.emplace_back(std::string(text), std::string(filter.substr(0, patternEnd)));
    if (patternEnd == std::string_view::npos) break;
    filter.remove_prefix(patternEnd + 1);
  }
  return entries;
}

std::vector<std::string> RunFileDialog(const FileDialogRequest& request) {
  // Shown live, the dialog runs on a copy of the request in a LiveState; otherwise the responder
  // answers.
  if (ShownLive()) {
    LiveState state{request, false, {}};
    return RunLiveDialog(state);
  }
  BlockingCall call;
  call.kind = request.open ? "FileOpenDialog" : "FileSaveDialog";
  call.owner = request.owner;
  call.caption = request.title;
  // The responder sees the folder and file name on two lines and each filter as "text|patterns"
  // with ids from 1.
  call.text = request.initialFolder + "\n" + request.fileName;
  call.flags = request.flags;
  for (size_t i = 0; i < request.filters.size(); ++i)
    call.choices.push_back({static_cast<int>(i) + 1, request.filters[i].first + "|" + request.filters[i].second});
  const BlockingAnswer answer = AskResponder(call);
  if (answer.text.empty()) return {};
  std::vector<std::string> paths;
  std::string_view names = answer.text;
  while (!names.empty()) {
    // Only with OFN_ALLOWMULTISELECT is the answer split at newlines; a refused or empty piece
    // cancels everything, so "a\n\nb" returns nothing while "a\n" gives one path.
    const size_t end = (request.flags & OFN_ALLOWMULTISELECT) ? names.find('\n') : std::string_view::npos;
    const std::optional<std::string> path = Accept(std::string(names.substr(0, end)), request);
    if (!path) return {};
    paths.push_back(*path);
    if (end == std::string_view::npos) break;
    names.remove_prefix(end + 1);
  }
  return paths;
}

std::optional<std::string> RunFolderDialog(HWND owner, const std::string& title, const std::string& start) {
  std::string folder;
  if (ShownLive()) {
    LiveState state{FileDialogRequest{}, true, {}};
    state.request.owner = owner;
    state.request.title = title;
    state.request.initialFolder = start;
    const std::vector<std::string> chosen = RunLiveDialog(state);
    if (!chosen.empty()) folder = chosen.front();
  } else {
    BlockingCall call;
    call.kind = "FolderDialog";
    call.owner = owner;
    call.caption = title;
    call.text = start;
    folder = AskResponder(call).text;
  }
  if (folder.empty()) return std::nullopt;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace qv
