#pragma once
// The run-time class name of an object, without namespaces: "CMPHFatalErrorException".

#include <typeinfo>

#include "platform/mfc/String.h"

// The demangled name of the type, with the namespaces and enclosing classes of the type
// itself left out (template arguments keep theirs); "rtti unknown error" when the name
// cannot be demangled.
CString NameOfType(const std::type_info& type);

template <class T>
CString TypeNameOf(const T& object) {
  return NameOfType(typeid(object));
}
