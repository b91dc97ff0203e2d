#pragma once
// The file dialog for opening (and saving) files. Headless it is the blocking call
// "FileOpenDialog" ("FileSaveDialog") that an installed responder answers: the call's
// caption is the title, its text the starting folder and the file name on two lines, flags
// the OFN_ flags, and its choices the filter entries ("text|patterns", ids from 1). The
// answer names the filter chosen and, as text, the chosen name (several separated by "\n"
// with OFN_ALLOWMULTISELECT); a relative name is taken in the starting folder, and a name
// without extension gets the default extension. Without an answer the dialog is
// cancelled. OFN_FILEMUSTEXIST refuses a file that does not exist, OFN_PATHMUSTEXIST one
// whose folder does not exist: a refused answer cancels the dialog (there is nobody to
// ask again). OFN_CREATEPROMPT and OFN_OVERWRITEPROMPT ask nothing further.
//
// Shown live (blocking calls shown to the user) it is a modal dialog of standard controls:
// the folder, its subfolders and the files the chosen filter matches, the file name (several
// in double quotes) and the filter. A folder named or double-clicked is entered; a name the
// flags refuse keeps the dialog open.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/WindowTypes.h"

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

namespace qv {

struct FileDialogRequest {
  HWND owner = nullptr;
  bool open = true;
  std::string title;
  std::vector<std::pair<std::string, std::string>> filters;  // text and patterns (";" between)
  int filterIndex = 1;
  std::string initialFolder;
  std::string fileName;
  std::string defaultExtension;  // without its point
  DWORD flags = 0;
};

// The entries of a filter text "text|patterns|...||".
std::vector<std::pair<std::string, std::string>> ParseFileFilter(std::string_view filter);

// The chosen full paths; empty when the dialog was cancelled.
std::vector<std::string> RunFileDialog(const FileDialogRequest& request);

// The folder dialog: headless the blocking call "FolderDialog" whose text is the folder
// it opens on; the answer's text is the chosen folder. Shown live it is the file dialog
// with folders only, whose OK takes the folder shown. Answers it without a trailing
// separator (the root stays "/"), or nothing when the dialog was cancelled.
std::optional<std::string> RunFolderDialog(HWND owner, const std::string& title, const std::string& start);

}  // namespace qv
