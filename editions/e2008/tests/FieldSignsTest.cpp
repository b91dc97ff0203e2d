// The 2008 edition's position dialogs against the signs of their number fields.

#include <gtest/gtest.h>

#include "editions/common/BescheinigungsDialog.h"
#include "editions/common/GebaeudeEinmessungDialog.h"
#include "editions/common/GrenzDialog.h"
#include "editions/common/LageplanDialog.h"
#include "editions/common/tests/FieldSignsCheck.h"
#include "editions/e2008/GebaeudeAbsteckungDialog.h"
#include "editions/e2008/Number2Handler.h"
#include "editions/e2008/PositionRecords.h"
#include "editions/e2008/ZerlegungDialog.h"

namespace qv::test {
namespace {

using namespace edition2008;
using dialogs::FieldSignsTest;

// Runs the shared sign check over the six position dialogs of the 2008 edition, each named by its
// class and form. The dialogs that follow header number 2 get the 2008 handler. GrenzDialog,
// LageplanDialog and BescheinigungsDialog also get their 2008 record layout, and
// GebaeudeEinmessungDialog gets kGebaeudeLayout.
TEST_F(FieldSignsTest, CountingFieldsRefuseBelowZeroAndSignedFieldsKeepTheirSign) {
  // The 2008 handler is bound once and passed to the three shared dialogs that take one. The 2008
  // ZerlegungDialog and GebaeudeAbsteckungDialog get nothing beyond their form name.
  const editions::Number2Handler follow = FollowHeaderNumber2;
  ExpectFieldSigns({
      Form<CZerlegungDialog>("ZerlegungDialog"),
      Form<editions::CGrenzDialog>("GrenzDialog", LayoutOf<grenzfeststellung_t>(), follow),
      Form<CGebaeudeAbsteckungDialog>("GebaeudeAbsteckungDialog"),
      Form<editions::CLageplanDialog>("LageplanDialog", LayoutOf<lageplan_t>(), follow),
      Form<editions::CGebaeudeEinmessungDialog>("GebaeudeEinmessungDialog", kGebaeudeLayout, follow),
      Form<editions::CBescheinigungsDialog>("BescheinigungsDialog", LayoutOf<bescheinigung_t>()),
  });
}

}  // namespace
}  // namespace qv::test
