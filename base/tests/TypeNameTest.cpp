/*
 * Checks that TypeNameOf gives the dynamic type of an object with its namespaces removed, while
 * template arguments keep their full qualification.
 */
#include "base/TypeName.h"

#include <gtest/gtest.h>

#include "base/MPHFatalErrorException.h"
#include "platform/runtime/Format.h"

namespace outer::inner {
struct Item {};
template <class T>
struct Box {};
}  // namespace outer::inner

namespace {

TEST(TypeName, ClassNamesLoseTheirNamespaces) {
  const CMPHFatalErrorException fatal("x");
  // Through a base-class reference, the derived run-time class is still named.
  const CZANException& thrown = fatal;
  EXPECT_EQ(TypeNameOf(thrown), "CMPHFatalErrorException");  // the run-time class
  EXPECT_EQ(qv::Format("Programm wird wegen einer Programmausnahme (%s) beendet", TypeNameOf(thrown)),
            "Programm wird wegen einer Programmausnahme (CMPHFatalErrorException) beendet");
  EXPECT_EQ(TypeNameOf(outer::inner::Item{}), "Item");
  EXPECT_EQ(TypeNameOf(outer::inner::Box<outer::inner::Item>{}), "Box<outer::inner::Item>");
}

}  // namespace
