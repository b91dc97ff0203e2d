/*
 * Loads libpq at run time with dlopen and fills a PgLibrary table with one pointer per function
 * the server back end calls. Load does the work once and LoadPgLibrary keeps its result in a
 * function-local static, so every later call returns the same table or repeats the same error.
 */
#include "platform/db/PgLibrary.h"

#include <dlfcn.h>

namespace qv {
namespace {

constexpr const char* kLibrary = "libpq.so.5";

template <class Function>
bool Resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

struct Loaded {
  PgLibrary library;
  std::string error;  // empty when loaded
};

Loaded Load() {
  Loaded loaded;
  // RTLD_NOW resolves every symbol of the library at once, so a broken install fails here rather
  // than on a later call; RTLD_LOCAL keeps its symbols out of later lookups in other libraries.
  void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    loaded.error = dlerror();
    return loaded;
  }
  PgLibrary& l = loaded.library;
  // The && chain stops at the first name not found, so the dlerror text appended below names that
  // one.
  const bool complete =
      Resolve(handle, "PQconnectdbParams", l.connectdbParams) && Resolve(handle, "PQconnectdb", l.connectdb) &&
      Resolve(handle, "PQsetClientEncoding", l.setClientEncoding) &&
      Resolve(handle, "PQconninfoParse", l.conninfoParse) && Resolve(handle, "PQconninfoFree", l.conninfoFree) &&
      Resolve(handle, "PQstatus", l.status) && Resolve(handle, "PQerrorMessage", l.errorMessage) &&
      Resolve(handle, "PQfinish", l.finish) && Resolve(handle, "PQexec", l.exec) &&
      Resolve(handle, "PQexecParams", l.execParams) && Resolve(handle, "PQresultStatus", l.resultStatus) &&
      Resolve(handle, "PQresultErrorField", l.resultErrorField) && Resolve(handle, "PQclear", l.clear) &&
      Resolve(handle, "PQnfields", l.nfields) && Resolve(handle, "PQntuples", l.ntuples) &&
      Resolve(handle, "PQfname", l.fname) && Resolve(handle, "PQftype", l.ftype) &&
      Resolve(handle, "PQgetisnull", l.getisnull) && Resolve(handle, "PQgetvalue", l.getvalue) &&
      Resolve(handle, "PQgetlength", l.getlength) && Resolve(handle, "PQcmdStatus", l.cmdStatus);
  if (!complete) {
    loaded.error = kLibrary;
    loaded.error.append(" lacks a function: ").append(dlerror());
  }
  return loaded;
}

}  // namespace

const PgLibrary* LoadPgLibrary(std::string& error) {
  // Initialised once, on the first call, and the C++ runtime serialises that; a failed load is not
  // tried again.
  static const Loaded loaded = Load();
  error = loaded.error;
  return loaded.error.empty() ? &loaded.library : nullptr;
}

}  // namespace qv
