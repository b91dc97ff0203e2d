#pragma once
// LIKE for SQLite that ignores case by the 1252 tables, so that "mü" finds "Müller";
// SQLite's own LIKE folds ASCII letters only.

struct sqlite3;

namespace qv {

// Replaces the connection's like(pattern, text[, escape]) function: "%" any run,
// "_" one character, the escape character makes the next one literal, and letters
// compare by their 1252 lower case.
bool RegisterLike1252(sqlite3* db);

}  // namespace qv
