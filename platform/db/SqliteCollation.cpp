/*
 * Registers, on an SQLite connection, a collation that converts both UTF-8 operands to code page
 * 1252 and orders them by CompareGerman1252.
 */
#include "platform/db/SqliteCollation.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/db/DbSession.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Collation.h"

namespace qv {
namespace {

// Characters outside 1252 keep their own escape, so that different texts stay different.
std::string Text1252(const void* utf8, int size) {
  return Utf8ToCp1252(std::string_view(static_cast<const char*>(utf8), static_cast<size_t>(size)),
                      Unmapped::Escape);
}

// SQLite passes byte counts and texts that need not end in NUL, so both are read by size.
int CompareGerman(void*, int sizeA, const void* a, int sizeB, const void* b) {
  return CompareGerman1252(Text1252(a, sizeA), Text1252(b, sizeB));
}

}  // namespace

// SQLITE_UTF8 makes SQLite hand the comparison UTF-8, converting if the database stores another
// encoding.
bool RegisterGermanCollation(sqlite3* db) {
  return sqlite3_create_collation_v2(db, kGermanCollation, SQLITE_UTF8, nullptr, CompareGerman, nullptr) ==
         SQLITE_OK;
}

}  // namespace qv
