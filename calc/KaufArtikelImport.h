#pragma once
// The import lines of a package article: its description lists the articles it stands for,
// each line "[@catalogue name:]article number,quantity,kind;" (a line break after ";" is
// dropped). Choosing the package takes those articles instead.

#include <cstdint>
#include <functional>

#include "calc/KaufArtikel.h"
#include "platform/mfc/String.h"

// Reads the lines; articles without a catalogue name come from catalogue lvId. The first
// article fills `first`, every further one the row `newRow` gives, which is handed the row
// filled last. A line in error is shown and skipped. Answers the number of rows filled.
int ReadKaufArtikelImport(const CString& description, int32_t lvId, CKaufArtikel& first,
                          const std::function<CKaufArtikel&(const CKaufArtikel& previous)>& newRow);
