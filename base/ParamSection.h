#pragma once
// One INI section of a parameter record: applies its entries to the record's members and
// writes the members back, entry by entry.

#include "base/ConfigSection.h"
#include "base/ParaData.h"

class CParamSection : public CConfigSection {
 public:
  CParamSection(CString file, CZANParaData& record, CString section = {});

  // Every entry of the loaded section, in file order (ApplyEntry).
  void ApplyAll();
  // The text of a key to the entry that takes it; keys no entry takes are ignored. A text
  // that fits neither its format nor the entry's default is reported as a warning and the
  // member keeps its value.
  void ApplyEntry(const char* key, const char* text);

  // Writes one entry into the section. Without a baseline every entry is written; with one,
  // only what differs from it, and an entry equal to a baseline from other levels has its
  // key deleted here. Answers -1 when the entry has no text to write. Throws WriteError.
  int WriteEntry(const CzanCmdDir::Item& item, CZANParaData* baseline, bool baselineFromOtherLevels);

  // The default texts of the record's entries (kinds 26 and 34 have none).
  static void ApplyDefaults(CZANParaData& record);

 private:
  void WriteKey(const char* key, const char* text) { WriteString(GetSectionName(), key, text, GetFileName()); }

  CZANParaData& record_;
};
