#include "editions/common/FieldSigns.h"

#include <algorithm>

#include "base/MsgPipe.h"
#include "editions/common/PositionDialog.h"
#include "forms/UICtrl.h"
#include "forms/UIInputError.h"
#include "forms/UIWnd.h"
#include "platform/mfc/Wnd.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"

namespace editions {
namespace {

using enum FieldSign;
using namespace qv::literals;

constexpr std::string_view kCertificateRefusal = "Anzahl muß größer 0 sein"_cp;

// Controls 51, 53, 200 and 201 (windows 151, 153, 300, 301) hold values whose meaning only
// the office's template gives, the header amounts (20102, 20105) are added to a position,
// and the digital base data's kinds and object ranges are codes: all keep their sign.
constexpr PositionField kFields[] = {
    // Parcel division: a parcel's area, unit value and value (the table's columns); the
    // header values of the 2018 and 2014 editions (51 to 201) and of the older ones (1, 2).
    {"ZerlegungDialog", 142, kCounts},
    {"ZerlegungDialog", 143, kCounts},
    {"ZerlegungDialog", 144, kCounts},
    {"ZerlegungDialog", 101, kSigned},
    {"ZerlegungDialog", 102, kSigned},
    {"ZerlegungDialog", 151, kSigned},
    {"ZerlegungDialog", 153, kSigned},
    {"ZerlegungDialog", 300, kSigned},
    {"ZerlegungDialog", 301, kSigned},
    {"ZerlegungDialog", 20102, kSigned},
    {"ZerlegungDialog", 20105, kSigned},
    // Boundary determination, transfer of boundary points, official boundary information:
    // the boundary points.
    {"GrenzDialog", 102, kCounts},
    {"GrenzDialog", 151, kSigned},
    {"GrenzDialog", 153, kSigned},
    {"GrenzDialog", 300, kSigned},
    {"GrenzDialog", 301, kSigned},
    {"GrenzDialog", 20102, kSigned},
    {"GrenzDialog", 20105, kSigned},
    {"UebertragungGPDialog", 102, kCounts},
    {"UebertragungGPDialog", 153, kSigned},
    {"UebertragungGPDialog", 301, kSigned},
    {"GrenzauskunftDialog", 102, kCounts},
    {"GrenzauskunftDialog", 300, kSigned},
    {"GrenzauskunftDialog", 20105, kSigned},
    // Subsequent marking: four counts of points; its amount is added to the fee.
    {"AbmarkungDialog", 102, kCounts},
    {"AbmarkungDialog", 103, kCounts},
    {"AbmarkungDialog", 104, kCounts},
    {"AbmarkungDialog", 105, kCounts},
    {"AbmarkungDialog", 106, kSigned},
    {"AbmarkungDialog", 153, kSigned},
    {"AbmarkungDialog", 300, kSigned},
    {"AbmarkungDialog", 301, kSigned},
    // Site plan: the building costs its fee is looked up by, the number of plans.
    {"LageplanDialog", 101, kCounts},
    {"LageplanDialog", 102, kCounts},
    {"LageplanDialog", 300, kSigned},
    {"LageplanDialog", 301, kSigned},
    {"LageplanDialog", 20105, kSigned},
    // Certificates (with the information of 14.2 in the 2011 and 2008 editions), refused
    // with their form's own message.
    {"BescheinigungsDialog", 101, kCounts, kCertificateRefusal},
    {"BescheinigungsDialog", 102, kCounts, kCertificateRefusal},
    {"BescheinigungsDialog", 103, kCounts, kCertificateRefusal},
    {"BescheinigungsDialog", 104, kCounts, kCertificateRefusal},
    {"BescheinigungsDialog", 105, kCounts, kCertificateRefusal},
    {"BescheinigungsDialog", 106, kCounts, kCertificateRefusal},
    {"BescheinigungsDialog", 107, kCounts, kCertificateRefusal},
    // Presentation outputs: six counts.
    {"PraesentationsausgabenDialog", 101, kCounts},
    {"PraesentationsausgabenDialog", 102, kCounts},
    {"PraesentationsausgabenDialog", 103, kCounts},
    {"PraesentationsausgabenDialog", 104, kCounts},
    {"PraesentationsausgabenDialog", 105, kCounts},
    {"PraesentationsausgabenDialog", 106, kCounts},
    // Digital base data: the units each position 22.0 to 22.6 is billed by count; 7
    // qualifies the units of 22.0, and 11, 12, 14, 16, 17 and 22 name kinds and object
    // ranges.
    {"DigitaleGeobasisdatenDialog", 101, kCounts},
    {"DigitaleGeobasisdatenDialog", 102, kCounts},
    {"DigitaleGeobasisdatenDialog", 103, kCounts},
    {"DigitaleGeobasisdatenDialog", 104, kCounts},
    {"DigitaleGeobasisdatenDialog", 105, kCounts},
    {"DigitaleGeobasisdatenDialog", 106, kCounts},
    {"DigitaleGeobasisdatenDialog", 107, kSigned},
    {"DigitaleGeobasisdatenDialog", 108, kCounts},
    {"DigitaleGeobasisdatenDialog", 110, kCounts},
    {"DigitaleGeobasisdatenDialog", 111, kSigned},
    {"DigitaleGeobasisdatenDialog", 112, kSigned},
    {"DigitaleGeobasisdatenDialog", 113, kCounts},
    {"DigitaleGeobasisdatenDialog", 114, kSigned},
    {"DigitaleGeobasisdatenDialog", 115, kCounts},
    {"DigitaleGeobasisdatenDialog", 116, kSigned},
    {"DigitaleGeobasisdatenDialog", 117, kSigned},
    {"DigitaleGeobasisdatenDialog", 118, kCounts},
    {"DigitaleGeobasisdatenDialog", 119, kCounts},
    {"DigitaleGeobasisdatenDialog", 120, kCounts},
    {"DigitaleGeobasisdatenDialog", 121, kCounts},
    {"DigitaleGeobasisdatenDialog", 122, kSigned},
    {"DigitaleGeobasisdatenDialog", 123, kCounts},
    {"DigitaleGeobasisdatenDialog", 124, kCounts},
    {"DigitaleGeobasisdatenDialog", 125, kCounts},
    // Withdrawal of an application: the staff hours in the office and in the field.
    {"AntragsruecknahmeDialog", 160, kCounts},
    {"AntragsruecknahmeDialog", 161, kCounts},
    {"AntragsruecknahmeDialog", 162, kCounts},
    {"AntragsruecknahmeDialog", 163, kCounts},
    {"AntragsruecknahmeDialog", 164, kCounts},
    {"AntragsruecknahmeDialog", 165, kCounts},
    // Building survey: the buildings of the block (control 2) and the table's numbers,
    // the buildings, main buildings, value and further counts of a row (the 2014 and older
    // editions' 142 is the value, their 143 and 144 the further counts, their 145 the text);
    // the structures subject to proof (2014): two counts and the staff hours.
    {"GebaeudeEinmessungDialog", 102, kCounts},
    {"GebaeudeEinmessungDialog", 141, kCounts},
    {"GebaeudeEinmessungDialog", 142, kCounts},
    {"GebaeudeEinmessungDialog", 143, kCounts},
    {"GebaeudeEinmessungDialog", 144, kCounts},
    {"GebaeudeEinmessungDialog", 145, kCounts},
    {"GebaeudeEinmessungDialog", 153, kSigned},
    {"GebaeudeEinmessungDialog", 300, kSigned},
    {"GebaeudeEinmessungDialog", 301, kSigned},
    {"GebaeudeEinmessungDialog", 20102, kSigned},
    {"GebaeudeEinmessungDialog", 20105, kSigned},
    {"GebaeudeEinmessungNachweispflichtigDialog", 101, kCounts},
    {"GebaeudeEinmessungNachweispflichtigDialog", 102, kCounts},
    {"GebaeudeEinmessungNachweispflichtigDialog", 160, kCounts},
    {"GebaeudeEinmessungNachweispflichtigDialog", 161, kCounts},
    {"GebaeudeEinmessungNachweispflichtigDialog", 162, kCounts},
    {"GebaeudeEinmessungNachweispflichtigDialog", 163, kCounts},
    {"GebaeudeEinmessungNachweispflichtigDialog", 164, kCounts},
    {"GebaeudeEinmessungNachweispflichtigDialog", 165, kCounts},
    {"GebaeudeEinmessungNachweispflichtigDialog", 153, kSigned},
    {"GebaeudeEinmessungNachweispflichtigDialog", 300, kSigned},
    // Building setting-out (2008): the setting-outs of the block (control 1) and a row's
    // count and value.
    {"GebaeudeAbsteckungDialog", 101, kCounts},
    {"GebaeudeAbsteckungDialog", 141, kCounts},
    {"GebaeudeAbsteckungDialog", 142, kCounts},
    {"GebaeudeAbsteckungDialog", 300, kSigned},
    {"GebaeudeAbsteckungDialog", 20105, kSigned},
};

std::string_view FormOf(const CWnd& dialog) {
  const CUIWnd* form = CUIWndFromCWnd(&dialog);
  const CUICtrl* description = form ? form->GetDescription() : nullptr;
  return description ? std::string_view(description->GetName()) : std::string_view();
}

// The description of the static just before the field, which labels it; null when none.
const CUICtrl* LabelOf(const CWnd& dialog, int window) {
  const HWND field = ::GetDlgItem(dialog.GetSafeHwnd(), window);
  const HWND before = field ? ::GetWindow(field, GW_HWNDPREV) : nullptr;
  const CUIWnd* label = before ? CUIWndFromHwnd(before) : nullptr;
  const CUICtrl* description = label ? label->GetDescription() : nullptr;
  return description && description->GetWindowClass().CompareNoCase("STATIC") == 0 ? description : nullptr;
}

// The row of the field in the window of the form the dialog shows when it counts; null else.
const PositionField* CountingField(const CWnd& dialog, int window) {
  const std::string_view form = FormOf(dialog);
  const auto found = std::find_if(std::begin(kFields), std::end(kFields), [&](const PositionField& field) {
    return field.form == form && field.window == window && field.sign == kCounts;
  });
  return found == std::end(kFields) ? nullptr : found;
}

}  // namespace

std::span<const PositionField> PositionFields() { return kFields; }

bool Counts(const CWnd& dialog, int window) { return CountingField(dialog, window) != nullptr; }

bool RefusedBelowZero(const CWnd& dialog, int control, int64_t value) {
  const int window = control + 100;
  const PositionField* field = value < 0 ? CountingField(dialog, window) : nullptr;
  if (!field) return false;
  if (!field->refusal.empty())
    ShowCheckError(field->refusal);
  else
    CTMsgPipeHandler::GetCurrent().Acknowledge(
        "%s", NamedInputError(LabelOf(dialog, window), kTextNumberOutOfRange).GetString());
  return true;
}

}  // namespace editions
