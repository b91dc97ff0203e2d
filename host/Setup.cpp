/*
 * Sets up an office either in an embedded SQLite file or in an existing PostgreSQL database, and
 * then writes the data-link file that names it. SetupOffice first refuses if a target file exists.
 * For a server it hands over to SetupServerOffice. Otherwise it builds one SQL script from the
 * schema and demo files, claims an empty office.db, lets CreateOfficeDatabase fill it, check WAL
 * mode and record DATENPFAD, and writes the data link last. A failure after the claim calls
 * RemoveDatabase, which deletes the database and its side files; every failure leaves its reason
 * in `error`.
 */
#include "host/Setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/NewFile.h"
#include "platform/db/PgDataLink.h"
#include "platform/db/PgSession.h"
#include "platform/db/SqliteSession.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/FileBytes.h"
#include "platform/runtime/Format.h"
#include "platform/system/Path.h"

namespace qv {
namespace {

constexpr std::string_view kDatabaseName = "office.db";
constexpr std::string_view kDataLinkName = "quovel.udl";
// The office's data is its own user's.
constexpr unsigned kDataFolderMode = 0700;

// lstat does not follow links, so a symbolic link counts as existing even when its target is
// missing.
bool Exists(const std::string& localPath) {
  struct stat info {};
  return lstat(Cp1252ToUtf8(localPath).c_str(), &info) == 0;
}

// The data-link file as Windows writes one: UTF-16LE with its byte order mark.
std::string DataLinkBytes(std::string_view initString) {
  // After the FF FE mark each UTF-16 unit is written low byte first; for example 'A' (0x0041)
  // becomes the bytes 41 00.
  const std::u16string text = Cp1252ToUtf16(Format(
      "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n%s\r\n", initString));
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The data folder as an absolute path without a trailing separator, for DATENPFAD.
std::string AbsoluteFolder(std::string_view folder) {
  // lexically_normal keeps a trailing slash, so the loop strips it, but never the lone "/" of the
  // root; for example "data/./x/" run from /home/u gives "/home/u/data/x".
  std::string path = std::filesystem::absolute(Cp1252ToUtf8(folder)).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return Utf8ToCp1252(path);
}

std::string DbFailure(const std::vector<DbError>& errors) {
  // Only the first error's message is reported; an empty list still yields a generic text.
  return errors.empty() ? std::string("database error") : "database error: " + errors.front().message;
}

bool CreateOfficeDatabase(const OfficeSetup& setup, const std::string& databasePath, const std::string& script,
                          std::string& error) {
  std::vector<DbError> errors;
  if (!SqliteSession::CreateDatabase(databasePath, script, errors)) {
    error = DbFailure(errors);
    return false;
  }
  const auto db = SqliteSession::Open(databasePath, errors);
  if (!db) {
    error = DbFailure(errors);
    return false;
  }
  // The script asked for WAL; this reads the mode back, and any answer but "wal" fails the setup.
  const auto mode = db->Execute("PRAGMA journal_mode");
  if (!mode || mode->rows.empty() || mode->rows[0][0] != "wal") {
    error = "the database cannot use WAL mode";
    return false;
  }
  if (!db->Execute("INSERT INTO QVInstallation (Kapitel, iniVar, Wert) VALUES ('GLOBAL', 'DATENPFAD', ?)",
                   {AbsoluteFolder(setup.dataFolder)})) {
    error = DbFailure(db->Errors());
    return false;
  }
  return true;
}

void RemoveDatabase(const std::string& databasePath) {
  // Deletes the database and SQLite's -wal and -shm side files; unlink results are ignored, so
  // files that were never made cause no error.
  for (const char* suffix : {"", "-wal", "-shm"}) unlink(Cp1252ToUtf8(databasePath + suffix).c_str());
}

}  // namespace

// The init string naming the server's database: host[:port], database and role.
std::optional<std::string> ServerInitString(std::string_view connectionString) {
  // Only host, port, dbname and user are kept, so a password or any other key never reaches the
  // data link; for example "host=db port=5433 dbname=office user=qv password=x" gives "Data
  // Source=db:5433;Initial Catalog=office;User ID=qv" after the provider.
  const auto keys = PgSession::ParseConnectionString(connectionString);
  if (!keys) return std::nullopt;
  std::string host, port, database, user;
  for (const auto& [key, value] : *keys) {
    if (key == "host") host = Utf8ToCp1252(value, Unmapped::Escape);
    if (key == "port") port = value;
    if (key == "dbname") database = Utf8ToCp1252(value, Unmapped::Escape);
    if (key == "user") user = Utf8ToCp1252(value, Unmapped::Escape);
  }
  std::string init = Format("Provider=%s;Data Source=%s%s", kPostgresProvider, host, port.empty() ? "" : ":" + port);
  if (!database.empty()) init += ";Initial Catalog=" + database;
  if (!user.empty()) init += ";User ID=" + user;
  return init;
}

bool SetupServerOffice(const OfficeSetup& setup, const std::string& dataLinkPath, std::string& error) {
  const auto initString = ServerInitString(setup.postgres);
  if (!initString) {
    error = "the connection string cannot be read";
    return false;
  }
  std::vector<std::string> scripts;
  // Each non-empty path is read into a new element; an empty schema or demo path adds nothing.
  for (const std::string& file : {setup.schemaFile, setup.demoFile}) {
    if (file.empty()) continue;
    if (!ReadFileBytes(file, scripts.emplace_back())) {
      error = Format("cannot read %s: %s", file, std::strerror(errno));
      return false;
    }
  }
  if (!EnsureFolder(setup.dataFolder, kDataFolderMode)) {
    error = Format("cannot create %s: %s", setup.dataFolder, std::strerror(errno));
    return false;
  }
  std::vector<DbError> errors;
  const auto db = PgSession::Connect(setup.postgres, errors);
  if (!db) {
    error = DbFailure(errors);
    return false;
  }
  // All in one transaction: a failure leaves the database empty.
  bool done = db->RunScript("BEGIN");
  // The && chain stops at the first failed step, so the later steps and the Commit are skipped.
  for (const std::string& script : scripts) done = done && db->RunScript(script);
  done = done && db->Execute("SELECT qv_sync_ids()") &&
         db->Execute("INSERT INTO QVInstallation (Kapitel, iniVar, Wert) VALUES ('GLOBAL', 'DATENPFAD', ?)",
                     {AbsoluteFolder(setup.dataFolder)}) &&
         db->Commit();
  if (!done) {
    error = DbFailure(db->Errors());
    return false;
  }
  // The data link is written only after the commit, so it is never written for a database whose
  // setup failed.
  if (!WriteNewFile(dataLinkPath, DataLinkBytes(*initString))) {
    error = Format("cannot create %s: %s", dataLinkPath, std::strerror(errno));
    return false;
  }
  return true;
}

bool SetupOffice(const OfficeSetup& setup, std::string& error) {
  // On a server only quovel.udl is checked, since no office.db is made.
  if (!setup.postgres.empty()) {
    const std::string dataLinkPath = JoinPath(setup.dataFolder, kDataLinkName);
    if (Exists(dataLinkPath)) {
      error = Format("%s already exists; setup never overwrites it", dataLinkPath);
      return false;
    }
    return SetupServerOffice(setup, dataLinkPath, error);
  }
  const std::string databasePath = JoinPath(setup.dataFolder, kDatabaseName);
  const std::string dataLinkPath = JoinPath(setup.dataFolder, kDataLinkName);
  for (const std::string& path : {databasePath, dataLinkPath}) {
    if (Exists(path)) {
      error = Format("%s already exists; setup never overwrites it", path);
      return false;
    }
  }

  // The schema and the demo in one transaction: a commit per statement would take most
  // of a second.
  std::string script = "PRAGMA journal_mode=WAL;\nBEGIN;\n", text;
  for (const std::string& file : {setup.schemaFile, setup.demoFile}) {
    if (file.empty()) continue;
    // Both files are read before anything is created, so an unreadable script leaves no file
    // behind.
    if (!ReadFileBytes(file, text)) {
      error = Format("cannot read %s: %s", file, std::strerror(errno));
      return false;
    }
    script += text + "\n";
  }
  script += "COMMIT;\n";

  if (!EnsureFolder(setup.dataFolder, kDataFolderMode)) {
    error = Format("cannot create %s: %s", setup.dataFolder, std::strerror(errno));
    return false;
  }
  // Claimed first, so that a database made at the same moment by someone else is not
  // taken over.
  if (!WriteNewFile(databasePath, {})) {
    error = Format("cannot create %s: %s", databasePath, std::strerror(errno));
    return false;
  }
  // Any failure here, from creation through the WAL check to DATENPFAD, removes the claimed file
  // again.
  if (!CreateOfficeDatabase(setup, databasePath, script, error)) {
    RemoveDatabase(databasePath);
    return false;
  }
  // The data link names the database by its bare file name, not by the folder's path.
  if (!WriteNewFile(dataLinkPath, DataLinkBytes(Format("Provider=SQLite;Data Source=%s", kDatabaseName)))) {
    error = Format("cannot create %s: %s", dataLinkPath, std::strerror(errno));
    RemoveDatabase(databasePath);
    return false;
  }
  return true;
}

}  // namespace qv
