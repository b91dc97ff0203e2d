#include "shell/OfficeDatabase.h"

#include "data/DataSource.h"

namespace {

bool& AdresseNeu() {
  static bool on = false;
  return on;
}

}  // namespace

void OpenDatabase(const char* path) {
  OpenDataSource(path != nullptr && *path != '\0' ? path : "quovel.udl");
  // One catalogue question: right also for an empty table.
  qv::DbSession* session = GetDbSession();
  AdresseNeu() = session != nullptr && session->HasColumn("QVAdresse", "Vorname");
}

bool IsAdresseNeu() { return AdresseNeu(); }

void SetAdresseNeuForTests(bool on) { AdresseNeu() = on; }
