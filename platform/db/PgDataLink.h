#pragma once
// What a data-link file with "Provider=PostgreSQL" names: "Data Source" is host[:port]
// (a host beginning with "/" is the folder of the server's Unix socket), "Initial
// Catalog" the database, "User ID" the role, "Password" its password, and "Extended
// Properties" further libpq keywords from a short list. A password is taken only from a
// file nobody but its owner can read; it never appears in a refusal.

#include <string>
#include <string_view>
#include <variant>

#include "platform/db/DataLink.h"
#include "platform/db/PgSession.h"

namespace qv {

constexpr std::string_view kPostgresProvider = "PostgreSQL";

// Why the file cannot be used: a text in 1252 for the user (without the password).
struct PgLinkRefusal {
  std::string message;
};

// The connection keys of the link read from the file at `path` (1252), or the refusal.
std::variant<PgConnectionKeys, PgLinkRefusal> PgKeysFromDataLink(const DataLink& link, std::string_view path);

}  // namespace qv
