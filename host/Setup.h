#pragma once
// The host's setup of an office: the office database and the data-link file that names
// it, in the office's data folder.

#include <string>

namespace qv {

struct OfficeSetup {
  std::string dataFolder;  // local path (1252); created with its parents when missing
  std::string schemaFile;  // the office schema script (UTF-8)
  std::string demoFile;    // the demo office script (UTF-8); empty for an office without it
};

// Creates "<data folder>/office.db" in WAL mode (the host and its programs use it at the
// same time) from the schema, records the data folder as the setting DATENPFAD, runs the
// demo script when one is given, and writes "<data folder>/quovel.udl" naming the
// database, in UTF-16LE with a byte order mark. Refuses when office.db or quovel.udl
// already exists: nothing is overwritten. On failure `error` says why, and the files
// this call created are removed again.
bool SetupOffice(const OfficeSetup& setup, std::string& error);

}  // namespace qv
