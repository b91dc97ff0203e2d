#pragma once
// The edition's installation file: a profile file of the office's settings, with a
// section per client (named after a cost bearer's short name) over "GLOBAL", and the
// time-billing group lines in "MG_" sections. Keys are read from the current section,
// then from "GLOBAL".

#include <cstdint>
#include <string_view>

#include "base/MsgPipe.h"
#include "platform/mfc/String.h"

// Finds the file, or makes it from the console edition's ".INS" or the demo file in the
// folder named by _INSTALL_DIR; ends the program when there is none.
CString LocateInstallationFile();
// Makes the name's first 8 characters the current section and loads the time-billing
// groups of its "MG_" section (or of "MG_GLOBAL"); 0, or -1 (shown).
int LoadInstallationSection(std::string_view name);
// The section of the only cost bearer with a share, else "GLOBAL".
int SelectInstallationSectionForKostentraeger();
const CString& GetInstallationSection();

// The key's value (at most 499 characters) in the current section, or when that is
// empty in "GLOBAL".
CString GetInstallationString(std::string_view key);
// Empty gives the default, else true when the value starts with one of "1jJyY".
bool GetInstallationFlag(std::string_view key, bool defaultValue);
// Hundredths; empty gives 0, a value that is no number "Fehler in Festkommazahl: %s" and 0.
int32_t GetInstallationFixpoint(std::string_view key);
// The key "F" + c; with complain an empty value shows "Formular F%c nicht definiert".
CString GetFormularName(char c, bool complain);
char GetDezimalpunkt();
char GetDezimalseparator();
// "VE": yes/no by its first token, and b set when its second token starts with "B".
bool GetVe(bool& b);

bool IsAmt();
bool IsAusf();
bool IsVn();
bool IsUm();
bool IsUe();
bool IsUn();
bool IsOeRF();
bool IsArtikelNr();
bool IsArtikelNrTitel();
bool IsArtikelFormat();
int32_t GetKmSatz();
int32_t GetSollstunden();
// "US", 1 when empty.
int GetDefaultUstArt();

// An error of the file's content, cut at 200 characters; answers -1.
template <class... A>
int ShowInstallationError(CMsgPipeHandler::Fmt<A...> format, const A&... args) {
  std::string text = qv::Format(format, args...);
  if (text.size() > 200) text.resize(200);
  CTMsgPipeHandler::GetCurrent().EmitText(MSG_ERROR, text);
  return -1;
}

// Tests start again without a file, section or groups.
void ForgetInstallationFileForTests();
