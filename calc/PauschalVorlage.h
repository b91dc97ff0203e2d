#pragma once
// Lump-sum templates: text files that fill one entry of the lump-sum dialog. A line
// "#code" gives the code, "$12.50" the amount, "&4" the account; every other line is
// text, wrapped to the 46 columns of a lump-sum line.

#include <cstdint>
#include <optional>

#include "platform/mfc/String.h"

struct PauschalVorlage {
  std::optional<CString> code;      // with its line end
  std::optional<int64_t> amount;    // hundredths
  std::optional<int32_t> account;
  CString text;                     // the wrapped lines joined with "\n"
};

// Reads the template at path. An unreadable file is reported with a tone ("Kann Datei
// nicht lesen: <path>") and answers false; an amount line that is no number is reported
// and skipped.
bool ReadPauschalVorlage(const CString& path, PauschalVorlage& vorlage);
