#pragma once
// The program's help: an HTML file per interface language in the "redist" folder of the
// program folder, shown where it lies by a help viewer.

#include <set>
#include <string>

#include "platform/mfc/String.h"
#include "platform/runtime/WinTypes.h"

// Shows the file at a topic; answers 0 when it could not.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  virtual int Show(const CString& path, DWORD_PTR data, UINT command) = 0;
};

// The desktop's viewer opens the file; it shows no topic. Null puts it back.
void SetHelpViewer(HelpViewer* viewer);

// The user's interface language and its primary language, in ascending order.
std::set<WORD> CollectUiLanguages();
// The pattern filled with the abbreviation ("DEU", "ENU") of the first language whose
// file exists, else with "LOC".
CString FindLocalizedFile(const char* pattern);
// "$P/redist/" + product name + version + language + ".html"; found on the first call
// and kept for the run.
CString GetHelpFilePath();
void ForgetHelpFilePathForTests();

// Help at a topic (data and command as for WinHelp). A missing file is reported with its
// path; a viewer that fails is reported only for a topic (data not 0).
void ShowHtmlHelp(DWORD_PTR data, UINT command);
