/*
 * Demangles a type's name through the C++ ABI and strips the qualifiers of the type itself.
 */
#include "base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

CString NameOfType(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  if (status != 0 || !demangled) return "rtti unknown error";

  // Drop everything up to the last "::" outside template arguments.
  const std::string_view name = demangled.get();
  size_t start = 0;
  int depth = 0;
  // Only a "::" at depth 0 moves start, so "ns::Box<ns::Item>" becomes "Box<ns::Item>".
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>') --depth;
    else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
  }
  return CString(name.substr(start));
}
