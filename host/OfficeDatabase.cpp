/*
 * Chooses the office's database from the data folder. A data link whose provider equals the
 * Postgres provider, compared without case in 1252, leads to a Postgres session. An unreadable
 * link or another provider leads to office.db.
 */
#include "host/OfficeDatabase.h"

#include <variant>

#include "platform/db/DataLink.h"
#include "platform/db/PgDataLink.h"
#include "platform/db/PgSession.h"
#include "platform/db/SqliteSession.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"

namespace qv {

std::unique_ptr<DbSession> OpenOfficeDatabase(const std::string& dataFolder, std::vector<DbError>& errors) {
  const std::string linkPath = JoinPath(dataFolder, "quovel.udl");
  const std::optional<DataLink> link = ReadDataLink(linkPath);
  if (link && EqualNoCase1252(link->provider, kPostgresProvider)) {
    auto keys = PgKeysFromDataLink(*link, linkPath);
    // A refused link becomes one error under the provider's name, and SQLite is not tried in its
    // place.
    if (const auto* refusal = std::get_if<PgLinkRefusal>(&keys)) {
      errors = {{std::string(kPostgresProvider), "", DbErrorCategory::Other, refusal->message}};
      return nullptr;
    }
    return PgSession::Connect(std::get<PgConnectionKeys>(keys), errors);
  }
  return SqliteSession::Open(JoinPath(dataFolder, "office.db"), errors);
}

}  // namespace qv
