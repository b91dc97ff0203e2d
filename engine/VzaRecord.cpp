#include "engine/VzaRecord.h"

#include <cmath>

#include "engine/InstallationFile.h"

int64_t CVzaRecord::GetNetto() const { return GetInstallationFlag("VEA", false) ? forderung - anrechNetto : forderung; }

int64_t CVzaRecord::GetUst() const { return GetInstallationFlag("VEA", false) ? ust - anrechUst : ust; }

void SplitPayment(CVzaRecord& record, int64_t zahl) {
  if (record.forderung == 0) {
    record.zahlNetto = -zahl;
  } else {
    const double factor = 1.0 + static_cast<double>(record.ust) / static_cast<double>(record.forderung);
    record.zahlNetto = -std::llround(static_cast<double>(zahl) / factor);
  }
  record.zahlUst = -(zahl + record.zahlNetto);
}

std::vector<CVzaRecord>& GetVzaListe() {
  static std::vector<CVzaRecord> list;
  return list;
}

int CollectVzaRecords(std::vector<CVzaRecord>& credited, std::vector<CVzaRecord>& list) {
  size_t from = 0;
  for (;;) {
    std::vector<CVzaRecord> added;
    for (size_t i = from; i < list.size(); ++i)
      for (CVzaRecord& candidate : credited)
        if (candidate.angerechnetIn != 0 && candidate.angerechnetIn == list[i].rechnungId) {
          added.push_back(candidate);
          candidate.angerechnetIn = 0;
        }
    if (added.empty()) return 0;
    from = list.size();
    list.insert(list.end(), added.begin(), added.end());
  }
}
