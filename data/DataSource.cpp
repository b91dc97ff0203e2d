/*
 * Opens the process's single database session from a path. Data-link files (a .udl extension or
 * none) are read and lead either to a PostgreSQL server or to an SQLite file. Access extensions
 * only produce the unavailable-provider message. Failures end through FatalMessage, so every
 * opening function either returns a session or does not return. OpenDataSource keeps the first
 * session in a function-local static, and GetDbSession prefers a session set by tests.
 */
#include "data/DataSource.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <variant>
#include <string>
#include <vector>

#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "data/DataStrings.h"
#include "platform/db/DataLink.h"
#include "platform/db/PgDataLink.h"
#include "platform/db/PgSession.h"
#include "platform/db/SqliteSession.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"

using namespace qv::literals;

namespace {

// The provider named for ".accdb" files; every other Access-style extension is given the Jet name.
constexpr std::string_view kAceProvider = "Microsoft.ACE.OLEDB.12.0";
constexpr std::string_view kJetProvider = "Microsoft.Jet.OLEDB.4.0";

std::unique_ptr<qv::DbSession>& ProcessSession() {
  static std::unique_ptr<qv::DbSession> session;
  return session;
}

// While this is non-null, GetDbSession returns it in place of the process's session.
qv::DbSession* testSession = nullptr;

[[noreturn]] void CannotOpen(std::string_view path) {
  FatalMessage("Datenbank %s konnte nicht geöffnet werden"_cp, path);
}

[[noreturn]] void ProviderUnavailable(std::string_view provider, std::string_view path) {
  // Message 209 is shown with the provider's name before the fatal message about the path.
  CTMsgPipeHandler::GetCurrent().ErrorId(IDS_DB_PROVIDER_UNAVAILABLE, provider);
  CannotOpen(path);
}

bool HasFolder(std::string_view path) {
  const qv::PathParts parts = qv::SplitPath(path);
  // A drive or a folder part counts; a bare name such as "x.udl" has neither.
  return !parts.drive.empty() || !parts.folder.empty();
}

std::filesystem::path Canonical(std::string_view localPath) {
  std::error_code ignored;
  // On error the error_code overload yields an empty path. A trailing separator leaves no
  // filename, so the parent is taken, and "C:/a/" compares like "C:/a".
  std::filesystem::path path = std::filesystem::weakly_canonical(qv::Cp1252ToUtf8(localPath), ignored);
  return path.has_filename() ? path : path.parent_path();
}

// Whether the local path lies in the folder or below it.
bool LiesIn(std::string_view localPath, std::string_view folder) {
  // An empty folder never contains anything.
  if (folder.empty()) return false;
  const std::filesystem::path root = Canonical(folder);
  const std::filesystem::path file = Canonical(localPath);
  // The comparison is by whole components: with a root of /share, /share/x.udl lies in it, but
  // /shared/x.udl does not.
  return std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
}

// The database file the data source names, as the file system spells its path (UTF-8).
std::optional<std::string> FindDatabase(std::string_view linkFolder, const qv::DataLink& link) {
  const std::string& name = link.dataSourceUtf8;
  // The name converts back unchanged, so it can be written in 1252 and is looked up like any other
  // path.
  if (qv::Cp1252ToUtf8(link.dataSource) == name) {  // found like every program path
    const std::optional<std::string> found = qv::FindExisting(qv::JoinPath(linkFolder, link.dataSource));
    return found ? std::optional(qv::Cp1252ToUtf8(*found)) : std::nullopt;
  }
  // A name 1252 cannot spell: its folder is found so, the file only under its exact name.
  const size_t cut = name.find_last_of("\\/");
  // A cut at position 0 keeps "/" as the folder. "sub/x.db" gives the folder "sub" and the file
  // name "x.db".
  const std::string folder = cut == std::string::npos ? std::string() : name.substr(0, cut == 0 ? 1 : cut);
  const std::string folder1252 = qv::Utf8ToCp1252(folder);
  // A folder that 1252 cannot write is not searched.
  if (qv::Cp1252ToUtf8(folder1252) != folder) return std::nullopt;
  const std::optional<std::string> localFolder =
      qv::FindExisting(folder.empty() ? std::string(linkFolder) : qv::JoinPath(linkFolder, folder1252));
  if (!localFolder) return std::nullopt;
  // The located folder is joined with an empty name, and the file's exact UTF-8 name is appended
  // to it.
  return qv::Cp1252ToUtf8(qv::JoinPath(*localFolder, "")) + name.substr(cut == std::string::npos ? 0 : cut + 1);
}

// A database on a PostgreSQL server. The refusal never names the password.
std::unique_ptr<qv::DbSession> OpenServer(const qv::DataLink& link, std::string_view file, std::string_view path) {
  auto keys = qv::PgKeysFromDataLink(link, file);
  if (const auto* refusal = std::get_if<qv::PgLinkRefusal>(&keys)) {
    // The refusal's message is shown as it is, then the open fails.
    CTMsgPipeHandler::GetCurrent().Error("%s", refusal->message);
    CannotOpen(path);
  }
  std::vector<qv::DbError> errors;
  std::unique_ptr<qv::DbSession> session = qv::PgSession::Connect(std::get<qv::PgConnectionKeys>(keys), errors);
  if (!session) CannotOpen(path);
  return session;
}

std::unique_ptr<qv::DbSession> OpenFromDataLink(std::string_view path, std::string_view shareFolder) {
  // A bare name is looked up in the share folder, and a path with a folder is used as given.
  const bool searched = !HasFolder(path);
  const std::optional<std::string> file =
      qv::FindExisting(searched ? qv::JoinPath(shareFolder, path) : std::string(path));
  if (!file) FatalMessage("UDL-Datei %s nicht gefunden", path);
  // The keys are read before anything is appended, so the append can only add to them.
  const std::optional<qv::DataLink> link = qv::ReadDataLink(*file);
  if (!link) CannotOpen(path);
  // Nothing is ever written into the share folder.
  if (!searched && !LiesIn(*file, shareFolder)) qv::AppendCurrentLanguage(*file);

  // Provider names are compared without regard to case.
  if (qv::EqualNoCase1252(link->provider, qv::kPostgresProvider)) return OpenServer(*link, *file, path);
  // Any provider other than PostgreSQL or SQLite ends here with message 209.
  if (!qv::EqualNoCase1252(link->provider, "SQLite")) ProviderUnavailable(link->provider, path);
  if (link->dataSource.empty()) CannotOpen(path);
  // A relative data source is looked up from the data-link file's folder.
  const std::optional<std::string> database = FindDatabase(qv::SplitPath(*file).folder, *link);
  if (!database) CannotOpen(path);
  std::vector<qv::DbError> errors;
  std::unique_ptr<qv::DbSession> session = qv::SqliteSession::OpenFileSystemPath(*database, errors);
  if (!session) CannotOpen(path);
  return session;
}

}  // namespace

std::unique_ptr<qv::DbSession> OpenDatabaseSession(std::string_view path, std::string_view shareFolder) {
  const std::string extension = qv::SplitPath(path).extension;
  // "daten.UDL" counts as a data link, as does a name with no extension.
  if (extension.empty() || qv::EqualNoCase1252(extension, ".udl")) return OpenFromDataLink(path, shareFolder);

  if (!qv::FindExisting(path)) FatalMessage("%s nicht gefunden", path);
  // This call never returns, so no return statement follows it.
  ProviderUnavailable(qv::EqualNoCase1252(extension, ".accdb") ? kAceProvider : kJetProvider, path);
}

bool OpenDataSource(std::string_view path) {
  // A later call with a different path keeps the first session; the result is always true because
  // a failure does not return.
  if (!ProcessSession()) ProcessSession() = OpenDatabaseSession(path, qv::ShareFolder());
  return true;
}

qv::DbSession* GetDbSession() { return testSession != nullptr ? testSession : ProcessSession().get(); }

// Passing null brings back the process's own session.
void SetDbSessionForTests(qv::DbSession* session) { testSession = session; }
