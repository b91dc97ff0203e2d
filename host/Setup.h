#pragma once
// The host's setup of an office: the office database and the data-link file that names
// it, in the office's data folder.

#include <string>

namespace qv {

struct OfficeSetup {
  std::string dataFolder;  // local path (1252); created with its parents when missing
  std::string schemaFile;  // the office schema script (UTF-8)
  std::string demoFile;    // the demo office script (UTF-8); empty for an office without it
  // A libpq connection string naming an existing empty database on a PostgreSQL server,
  // which then holds the office in place of office.db; empty for the embedded file.
  std::string postgres;
};

// Creates "<data folder>/office.db" in WAL mode (the host and its programs use it at the
// same time) from the schema, records the data folder as the setting DATENPFAD, runs the
// demo script when one is given, and writes "<data folder>/quovel.udl" naming the
// database, in UTF-16LE with a byte order mark. Refuses when office.db or quovel.udl
// already exists: nothing is overwritten. On failure `error` says why, and the files
// this call created are removed again.
// With `postgres`, the schema (the server's script) and the demo go into that database
// instead, and quovel.udl names the server, database and role; a password is never
// written into it (libpq's password file or the server's own login rules apply).
bool SetupOffice(const OfficeSetup& setup, std::string& error);

}  // namespace qv
