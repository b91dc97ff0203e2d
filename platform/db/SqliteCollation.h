#pragma once
// The order of texts as the user reads them, for SQLite's ORDER BY: the German rules on
// code page 1252 (qv::CompareGerman1252), so that case and umlauts sort as LIKE finds
// them. A statement names it: "ORDER BY Name COLLATE GERMAN1252" (kGermanCollation).

struct sqlite3;

namespace qv {

// Defines the collation kGermanCollation on the connection.
bool RegisterGermanCollation(sqlite3* db);

}  // namespace qv
