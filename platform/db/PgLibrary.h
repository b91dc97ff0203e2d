#pragma once
// The PostgreSQL client library, loaded when the first server connection is made: most
// offices keep their database in a file, and linked at start the library and the twenty
// it needs (TLS, Kerberos, LDAP) made every program start noticeably slower.

#include <libpq-fe.h>

#include <string>

namespace qv {

// The library's functions the server back end calls.
struct PgLibrary {
  decltype(&::PQconnectdbParams) connectdbParams = nullptr;
  decltype(&::PQconnectdb) connectdb = nullptr;
  decltype(&::PQsetClientEncoding) setClientEncoding = nullptr;
  decltype(&::PQconninfoParse) conninfoParse = nullptr;
  decltype(&::PQconninfoFree) conninfoFree = nullptr;
  decltype(&::PQstatus) status = nullptr;
  decltype(&::PQerrorMessage) errorMessage = nullptr;
  decltype(&::PQfinish) finish = nullptr;
  decltype(&::PQexec) exec = nullptr;
  decltype(&::PQexecParams) execParams = nullptr;
  decltype(&::PQresultStatus) resultStatus = nullptr;
  decltype(&::PQresultErrorField) resultErrorField = nullptr;
  decltype(&::PQclear) clear = nullptr;
  decltype(&::PQnfields) nfields = nullptr;
  decltype(&::PQntuples) ntuples = nullptr;
  decltype(&::PQfname) fname = nullptr;
  decltype(&::PQftype) ftype = nullptr;
  decltype(&::PQgetisnull) getisnull = nullptr;
  decltype(&::PQgetvalue) getvalue = nullptr;
  decltype(&::PQgetlength) getlength = nullptr;
  decltype(&::PQcmdStatus) cmdStatus = nullptr;
};

// The library, loaded on the first call; null when it cannot be loaded, with the reason
// (UTF-8) in `error`.
const PgLibrary* LoadPgLibrary(std::string& error);

}  // namespace qv
