#pragma once
// The base library's strings by id: choice lists of the message pipe and the texts of the
// parameter files. RegisterBaseStrings is called once at start-up (and by tests).

#include "platform/runtime/WinTypes.h"

// Choice lists ("&" before the hotkey letter).
inline constexpr UINT IDS_CHOICES_OK = 102;                     // &OK
inline constexpr UINT IDS_CHOICES_ABORT_RETRY_IGNORE = 177;     // &Abbrechen,&Wiederholen,&Ignorieren
inline constexpr UINT IDS_CHOICES_RETRY_CANCEL = 178;           // &Wiederholen,&Abbrechen
inline constexpr UINT IDS_CHOICES_CANCEL_TRY_CONTINUE = 179;    // &Abbrechen,&Probieren,&Weitermachen
inline constexpr UINT IDS_CHOICES_YES_NO = 180;                 // &Ja,&Nein
inline constexpr UINT IDS_CHOICES_YES_NO_CANCEL = 181;          // &Ja,&Nein,&Abbrechen
inline constexpr UINT IDS_CHOICES_OK_CANCEL = 182;              // &OK,&Abbrechen

// Parameter files.
inline constexpr UINT IDS_INI_SECTION_TOO_LONG = 1000;  // section, file, limit
inline constexpr UINT IDS_INI_WRITE_SECTION = 1001;
inline constexpr UINT IDS_INI_WRITE_ENTRY = 1002;
inline constexpr UINT IDS_INI_WRITE_FAILED = 1003;      // section, file, reason
inline constexpr UINT IDS_INI_NO_FILE_FOR_LEVEL = 1006; // level letter

void RegisterBaseStrings();
