// The 2018 edition's position dialogs, the time billing and the hours against the signs of
// their number fields.

#include <gtest/gtest.h>

#include "calc/StundenDialog.h"
#include "calc/ZeitDialog.h"
#include "editions/common/AbmarkungDialog.h"
#include "editions/common/BescheinigungsDialog.h"
#include "editions/common/GebaeudeEinmessungDialog.h"
#include "editions/common/GrenzDialog.h"
#include "editions/common/LageplanDialog.h"
#include "editions/common/UebertragungGpDialog.h"
#include "editions/common/ZerlegungDialog.h"
#include "editions/common/tests/FieldSignsCheck.h"
#include "editions/e2018/AntragsruecknahmeDialog.h"
#include "editions/e2018/DigitaleGeobasisdatenDialog.h"
#include "editions/e2018/PositionRecords.h"
#include "editions/e2018/PraesentationsausgabenDialog.h"
#include "engine/ZeitDaten.h"

namespace qv::test {
namespace {

using namespace edition2018;
using dialogs::FieldSignsTest;

// Hands all twelve forms to ExpectFieldSigns in one call, including the hours form set up above.
TEST_F(FieldSignsTest, CountingFieldsRefuseBelowZeroAndSignedFieldsKeepTheirSign) {
  // Must run before the hours form is built, since its stored check below compares against the
  // group hours set here.
  dialogs::SetStaffGroupHours();
  // The hours keep no block: they store the groups' hours (group 1: 110 and 120).
  PositionForm hours = Form<CStundenDialog>("Stunden");
  // Without a block, a store shows only as a change. So stored is true once group 1's hours under
  // the second argument 0 or 1 differ from 110 or 120.
  hours.stored = [] {
    return GetMitarbeitergruppeStunden("11.1.1", 0) != 110 || GetMitarbeitergruppeStunden("11.1.1", 1) != 120;
  };
  // The common dialogs get the 2018 record layout through LayoutOf and the building survey gets
  // kNewestGebaeudeLayout. The 2018 dialogs, the time billing and the hours take no layout.
  ExpectFieldSigns({
      Form<editions::CZerlegungDialog>("ZerlegungDialog", LayoutOf<zerlegungHaupt_t>()),
      Form<editions::CGrenzDialog>("GrenzDialog", LayoutOf<grenzfeststellung_t>()),
      Form<editions::CUebertragungGpDialog>("UebertragungGPDialog", LayoutOf<uebertragungGp_t>()),
      Form<editions::CAbmarkungDialog>("AbmarkungDialog", LayoutOf<abmarkung_t>()),
      Form<editions::CGebaeudeEinmessungDialog>("GebaeudeEinmessungDialog", kNewestGebaeudeLayout),
      Form<editions::CLageplanDialog>("LageplanDialog", LayoutOf<lageplan_t>()),
      Form<editions::CBescheinigungsDialog>("BescheinigungsDialog", LayoutOf<bescheinigung_t>()),
      Form<CPraesentationsausgabenDialog>("PraesentationsausgabenDialog"),
      Form<CDigitaleGeobasisdatenDialog>("DigitaleGeobasisdatenDialog"),
      Form<CAntragsruecknahmeDialog>("AntragsruecknahmeDialog"),
      Form<CZeitDialog>("Zeitabrechnung"),
      hours,
  });
}

}  // namespace
}  // namespace qv::test
