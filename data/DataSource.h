#pragma once
// The process's one database session: opened once at start-up and used by every
// cursor until the program ends; it is never reopened.

#include <memory>
#include <string_view>

#include "platform/db/DbSession.h"

// Opens the database named by the path, unless the session is open already; true.
// Every failure ends the program (exit code 99), see OpenDatabaseSession.
bool OpenDataSource(std::string_view path);

// The session; null before OpenDataSource.
qv::DbSession* GetDbSession();

// Tests put a session of their own (on a fixture file) in place of the process's one;
// null takes it away again.
void SetDbSessionForTests(qv::DbSession* session);

// The opening itself, with the folder that stands for "$P" (the share folder):
// - No extension, or ".udl" in any case: a data-link file. A name without a folder is
//   looked for in shareFolder, a path with one is taken as given. Missing: fatal
//   "UDL-Datei %s nicht gefunden". Unless it lies in shareFolder, ";Current
//   Language=German" is appended once when the file is writable. "Provider=SQLite"
//   opens "Data Source" (relative to the data-link file's folder), never creating it;
//   any other provider gets message 209 naming it.
// - Any other extension: an Access file, which no provider here opens: fatal "%s nicht
//   gefunden" when missing, else message 209 naming the Access provider.
// A database that cannot be opened ends with the fatal "Datenbank %s konnte nicht
// geöffnet werden". The texts show the path as given, never the init string.
std::unique_ptr<qv::DbSession> OpenDatabaseSession(std::string_view path, std::string_view shareFolder);
