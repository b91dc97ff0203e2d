#pragma once
// Small services the dialogs and the shell share with the engine.

#include <optional>

#include "platform/mfc/String.h"

// The program works in euro only.
bool IsNurEuro();

// The file in which the main window keeps its placement: the INI file of parameter level
// "U", else TMP (or TEMP) + "/qv.ini", built once; none when neither variable is set.
std::optional<CString> GetUserIniPath();
void ForgetUserIniPathForTests();

// The question "wirklich löschen"; true for yes.
bool ConfirmDelete();

// Whether article lines were printed in the current document.
void SetArtikelAusgegeben(bool printed);
bool IsArtikelAusgegeben();
