/*
 * Quotes a name through the session, or in plain double quotes when there is no session.
 */
#include "engine/DbName.h"

#include "data/DataSource.h"

std::string DbName(std::string_view name) {
  if (const qv::DbSession* session = GetDbSession()) return session->QuoteName(name);
  return "\"" + std::string(name) + "\"";
}
