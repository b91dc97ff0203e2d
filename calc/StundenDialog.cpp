/*
 * Opening clears the main frame's hours flag. Storing pushes each row's group hours into the time
 * data and then sets the flag again.
 */
#include "calc/StundenDialog.h"

#include "calc/StundenFlag.h"
#include "engine/ZeitDaten.h"

BOOL CStundenDialog::OnInitDialog() {
  const BOOL result = CZeitDialog::OnInitDialog();
  SetFrameStundenFlag(false);
  return result;
}

// Returning false sends ShowBlock down its empty-block path.
bool CStundenDialog::LoadBlock() {
  GetRecord().Clear();
  return false;
}

bool CStundenDialog::StoreBlock() {
  zeitAbrechnung_t& record = GetRecord();
  for (size_t row = 0; row < record.RowsInUse(); ++row) {
    const auto mask = record.GetNumber(zeitAbrechnung_t::Mask(row));
    SetMitarbeitergruppeStunden(std::string_view(record.GetText(zeitAbrechnung_t::Code(row))),
                                (mask & zeitAbrechnung_t::kMaskAussen) != 0,
                                static_cast<int32_t>(record.GetNumber(zeitAbrechnung_t::Stunden(row))));
  }
  // StoreBlock always returns true, so StoreCurrent never reports a full calculation here.
  SetFrameStundenFlag(true);
  return true;
}
