#include "calc/FieldSigns.h"

#include <algorithm>
#include <iterator>

#include "base/MsgPipe.h"
#include "engine/Kostentraeger.h"
#include "forms/UICtrl.h"
#include "forms/UIInputError.h"
#include "forms/UIWnd.h"
#include "platform/mfc/Wnd.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"

namespace {

using namespace qv::literals;

constexpr FormField Counting(std::string_view form, int window, std::string_view refusal = {}) {
  return {form, window, FieldSign::kCounts, refusal, {}};
}
constexpr FormField Signed(std::string_view form, int window, std::string_view why) {
  return {form, window, FieldSign::kSigned, {}, why};
}

// The certificates keep their form's own message, which refuses 0 too.
constexpr std::string_view kCertificateRefusal = "Anzahl muß größer 0 sein"_cp;

// Why a field keeps its sign.
constexpr std::string_view kTemplateValue =
    "a value whose meaning only the office's own template gives: no edition's demo template reads it";
constexpr std::string_view kAddedAmount = "an amount added to the position's fee, which a minus deducts";
constexpr std::string_view kSwitch = "a switch: 0 is off, any other number on";
constexpr std::string_view kCode = "a code that names a kind or an object range, no quantity";
constexpr std::string_view kAccount = "the number of a bookkeeping account, no quantity";
constexpr std::string_view kShownOnly = "shown as stored: no cell of the table is ever edited";
constexpr std::string_view kNamesACalculation =
    "names an order or a calculation, no quantity: the copy refuses one that does not exist";

constexpr FormField kFields[] = {
    // Parcel division: a parcel's area, unit value and value (the table's columns), and the
    // header's "Anzahl" of the 2018 and 2014 editions (51), a count by its label, which no
    // template gives a meaning below zero. The header's "Angabe 1" and "Angabe 2" of the
    // 2011 and 2008 editions (1, 2) reach the template as b and c, which no edition's
    // template reads in its parcel division: their meaning is the office's template's.
    Counting("ZerlegungDialog", 142),
    Counting("ZerlegungDialog", 143),
    Counting("ZerlegungDialog", 144),
    Counting("ZerlegungDialog", 151),
    Signed("ZerlegungDialog", 145, kSwitch),
    Signed("ZerlegungDialog", 101, kTemplateValue),
    Signed("ZerlegungDialog", 102, kTemplateValue),
    Signed("ZerlegungDialog", 153, kTemplateValue),
    Signed("ZerlegungDialog", 300, kTemplateValue),
    Signed("ZerlegungDialog", 301, kTemplateValue),
    Signed("ZerlegungDialog", 20102, kAddedAmount),
    Signed("ZerlegungDialog", 20105, kAddedAmount),
    // Boundary determination, transfer of boundary points, official boundary information:
    // the boundary points.
    Counting("GrenzDialog", 102),
    Signed("GrenzDialog", 151, kTemplateValue),
    Signed("GrenzDialog", 153, kTemplateValue),
    Signed("GrenzDialog", 300, kTemplateValue),
    Signed("GrenzDialog", 301, kTemplateValue),
    Signed("GrenzDialog", 20102, kAddedAmount),
    Signed("GrenzDialog", 20105, kAddedAmount),
    Counting("UebertragungGPDialog", 102),
    Signed("UebertragungGPDialog", 153, kTemplateValue),
    Signed("UebertragungGPDialog", 301, kTemplateValue),
    Counting("GrenzauskunftDialog", 102),
    Signed("GrenzauskunftDialog", 300, kTemplateValue),
    Signed("GrenzauskunftDialog", 20105, kAddedAmount),
    // Subsequent marking: four counts of points; its "Betrag" is added to the fee.
    Counting("AbmarkungDialog", 102),
    Counting("AbmarkungDialog", 103),
    Counting("AbmarkungDialog", 104),
    Counting("AbmarkungDialog", 105),
    Signed("AbmarkungDialog", 106, kAddedAmount),
    Signed("AbmarkungDialog", 153, kTemplateValue),
    Signed("AbmarkungDialog", 300, kTemplateValue),
    Signed("AbmarkungDialog", 301, kTemplateValue),
    // Site plan: the building costs its fee is looked up by, the number of plans.
    Counting("LageplanDialog", 101),
    Counting("LageplanDialog", 102),
    Signed("LageplanDialog", 300, kTemplateValue),
    Signed("LageplanDialog", 301, kTemplateValue),
    Signed("LageplanDialog", 20105, kAddedAmount),
    // Certificates (with the information of 14.2 in the 2011 and 2008 editions).
    Counting("BescheinigungsDialog", 101, kCertificateRefusal),
    Counting("BescheinigungsDialog", 102, kCertificateRefusal),
    Counting("BescheinigungsDialog", 103, kCertificateRefusal),
    Counting("BescheinigungsDialog", 104, kCertificateRefusal),
    Counting("BescheinigungsDialog", 105, kCertificateRefusal),
    Counting("BescheinigungsDialog", 106, kCertificateRefusal),
    Counting("BescheinigungsDialog", 107, kCertificateRefusal),
    // Presentation outputs: six counts.
    Counting("PraesentationsausgabenDialog", 101),
    Counting("PraesentationsausgabenDialog", 102),
    Counting("PraesentationsausgabenDialog", 103),
    Counting("PraesentationsausgabenDialog", 104),
    Counting("PraesentationsausgabenDialog", 105),
    Counting("PraesentationsausgabenDialog", 106),
    // Digital base data: the units each position 22.0 to 22.6 is billed by.
    Counting("DigitaleGeobasisdatenDialog", 101),
    Counting("DigitaleGeobasisdatenDialog", 102),
    Counting("DigitaleGeobasisdatenDialog", 103),
    Counting("DigitaleGeobasisdatenDialog", 104),
    Counting("DigitaleGeobasisdatenDialog", 105),
    Counting("DigitaleGeobasisdatenDialog", 106),
    Signed("DigitaleGeobasisdatenDialog", 107, "qualifies the units of 22.0 as only the office's template reads it"),
    Counting("DigitaleGeobasisdatenDialog", 108),
    Counting("DigitaleGeobasisdatenDialog", 110),
    Signed("DigitaleGeobasisdatenDialog", 111, kCode),
    Signed("DigitaleGeobasisdatenDialog", 112, kCode),
    Counting("DigitaleGeobasisdatenDialog", 113),
    Signed("DigitaleGeobasisdatenDialog", 114, kCode),
    Counting("DigitaleGeobasisdatenDialog", 115),
    Signed("DigitaleGeobasisdatenDialog", 116, kCode),
    Signed("DigitaleGeobasisdatenDialog", 117, kCode),
    Counting("DigitaleGeobasisdatenDialog", 118),
    Counting("DigitaleGeobasisdatenDialog", 119),
    Counting("DigitaleGeobasisdatenDialog", 120),
    Counting("DigitaleGeobasisdatenDialog", 121),
    Signed("DigitaleGeobasisdatenDialog", 122, kCode),
    Counting("DigitaleGeobasisdatenDialog", 123),
    Counting("DigitaleGeobasisdatenDialog", 124),
    Counting("DigitaleGeobasisdatenDialog", 125),
    // Withdrawal of an application: the staff hours in the office and in the field.
    Counting("AntragsruecknahmeDialog", 160),
    Counting("AntragsruecknahmeDialog", 161),
    Counting("AntragsruecknahmeDialog", 162),
    Counting("AntragsruecknahmeDialog", 163),
    Counting("AntragsruecknahmeDialog", 164),
    Counting("AntragsruecknahmeDialog", 165),
    // Building survey: the buildings of the block (control 2) and the table's numbers, the
    // buildings, main buildings, value and further counts of a row (the 2014 and older
    // editions' 142 is the value, their 143 and 144 the further counts, their 145 the
    // text); whether it is billed (50) and the header numbers are switches typed as numbers.
    Counting("GebaeudeEinmessungDialog", 102),
    Counting("GebaeudeEinmessungDialog", 141),
    Counting("GebaeudeEinmessungDialog", 142),
    Counting("GebaeudeEinmessungDialog", 143),
    Counting("GebaeudeEinmessungDialog", 144),
    Counting("GebaeudeEinmessungDialog", 145),
    Signed("GebaeudeEinmessungDialog", 150, kSwitch),
    Signed("GebaeudeEinmessungDialog", 20101, kSwitch),
    Signed("GebaeudeEinmessungDialog", 20104, kSwitch),
    Signed("GebaeudeEinmessungDialog", 153, kTemplateValue),
    Signed("GebaeudeEinmessungDialog", 300, kTemplateValue),
    Signed("GebaeudeEinmessungDialog", 301, kTemplateValue),
    Signed("GebaeudeEinmessungDialog", 20102, kAddedAmount),
    Signed("GebaeudeEinmessungDialog", 20105, kAddedAmount),
    // Structures subject to proof (2014): two counts and the staff hours.
    Counting("GebaeudeEinmessungNachweispflichtigDialog", 101),
    Counting("GebaeudeEinmessungNachweispflichtigDialog", 102),
    Counting("GebaeudeEinmessungNachweispflichtigDialog", 160),
    Counting("GebaeudeEinmessungNachweispflichtigDialog", 161),
    Counting("GebaeudeEinmessungNachweispflichtigDialog", 162),
    Counting("GebaeudeEinmessungNachweispflichtigDialog", 163),
    Counting("GebaeudeEinmessungNachweispflichtigDialog", 164),
    Counting("GebaeudeEinmessungNachweispflichtigDialog", 165),
    Signed("GebaeudeEinmessungNachweispflichtigDialog", 153, kTemplateValue),
    Signed("GebaeudeEinmessungNachweispflichtigDialog", 300, kTemplateValue),
    // Building setting-out (2008): the setting-outs of the block (control 1) and a row's
    // count and value; a row that stands for one item ("Einzeln") and whether the block is
    // billed (50) are switches.
    Counting("GebaeudeAbsteckungDialog", 101),
    Counting("GebaeudeAbsteckungDialog", 141),
    Counting("GebaeudeAbsteckungDialog", 142),
    Signed("GebaeudeAbsteckungDialog", 143, kSwitch),
    Signed("GebaeudeAbsteckungDialog", 150, kSwitch),
    Signed("GebaeudeAbsteckungDialog", 300, kTemplateValue),
    Signed("GebaeudeAbsteckungDialog", 20105, kAddedAmount),
    // Time billing and hours: a group's hours and its rate per hour.
    Counting("Zeitabrechnung", 143),
    Counting("Zeitabrechnung", 144),
    Signed("Zeitabrechnung", 130, kAccount),
    Counting("Stunden", 143),
    // The main form: trips, the count of incidental costs, kilometre costs, incidental
    // costs, travel costs and the fixed price are counts and costs; a calculation's number
    // of 0 or below starts a new calculation, and the VAT choice has its own check.
    Counting("RechHauptDialog", 110),
    Counting("RechHauptDialog", 111),
    Counting("RechHauptDialog", 112),
    Counting("RechHauptDialog", 113),
    Counting("RechHauptDialog", 114),
    Counting("RechHauptDialog", 123),
    Signed("RechHauptDialog", 103, "names a calculation: 0 and below start a new one"),
    Signed("RechHauptDialog", 119, "a choice of 0, 1 or 2: its own check refuses any other (\"Falsche Angabe\")"),
    // Cost split: a bearer's share is a weight, refused below zero with the split's message.
    Counting("Aufteilung", 142, kTextNegativerAnteil),
    // Lump sum: its amount is billed as typed, as a lump-sum template's "$" amount is.
    Signed("Pauschalrechnung", 102, "a lump sum's amount, billed as typed: a minus deducts, as in a template's \"$\" line"),
    Signed("Pauschalrechnung", 103, kAccount),
    // Purchased articles: a row's quantity and discount in percent; its kind is a code.
    Counting("LVKaufArtikel", 144),
    Counting("LVKaufArtikel", 145),
    Signed("LVKaufArtikel", 143, kCode),
    Signed("ArtikelBearbeiten", 105, kAccount),
    Signed("LVBearbeiten", 144, kAccount),
    // Copying a calculation: the orders and calculations from and to.
    Signed("AnsatzKopieren", 101, kNamesACalculation),
    Signed("AnsatzKopieren", 102, kNamesACalculation),
    Signed("AnsatzKopieren", 103, kNamesACalculation),
    Signed("AnsatzKopieren", 104, kNamesACalculation),
    // The print dialog's advances and the overview of stored calculations are lists.
    Signed("Druckdialog", 141, kShownOnly),
    Signed("Druckdialog", 142, kShownOnly),
    Signed("Uebersicht", 141, kShownOnly),
};

std::string_view FormOf(const CWnd& dialog) {
  const CUIWnd* form = CUIWndFromCWnd(&dialog);
  const CUICtrl* description = form ? form->GetDescription() : nullptr;
  return description ? std::string_view(description->GetName()) : std::string_view();
}

// The description of the static just before the field, which labels it; null when none.
const CUICtrl* LabelOf(HWND field) {
  const HWND before = field ? ::GetWindow(field, GW_HWNDPREV) : nullptr;
  const CUIWnd* label = before ? CUIWndFromHwnd(before) : nullptr;
  const CUICtrl* description = label ? label->GetDescription() : nullptr;
  return description && description->GetWindowClass().CompareNoCase("STATIC") == 0 ? description : nullptr;
}

// The row of the window of the form the dialog shows when it counts; null else.
const FormField* CountingField(const CWnd& dialog, int window) {
  const std::string_view form = FormOf(dialog);
  const auto found = std::find_if(std::begin(kFields), std::end(kFields), [&](const FormField& field) {
    return field.form == form && field.window == window && field.sign == FieldSign::kCounts;
  });
  return found == std::end(kFields) ? nullptr : found;
}

}  // namespace

std::span<const FormField> FormFields() { return kFields; }

bool RefusedBelowZero(const CWnd& dialog, int control, int64_t value) {
  const int window = control + 100;
  const FormField* field = value < 0 ? CountingField(dialog, window) : nullptr;
  if (!field) return false;
  const HWND edit = ::GetDlgItem(dialog.GetSafeHwnd(), window);
  if (!field->refusal.empty())
    CTMsgPipeHandler::GetCurrent().Error("%s", field->refusal);
  else
    CTMsgPipeHandler::GetCurrent().Acknowledge("%s", NamedInputError(LabelOf(edit), kTextNumberOutOfRange).GetString());
  // As after the framework's input errors: the next typing replaces the refused text.
  if (edit) FocusAndSelect(edit, TRUE);
  return true;
}

bool CellRefusedBelowZero(const CWnd& dialog, int fieldId, double value) {
  const FormField* field = value < 0 ? CountingField(dialog, fieldId) : nullptr;
  if (!field) return false;
  SetInputErrorText(field->refusal.empty() ? std::string_view(kTextNumberOutOfRange) : field->refusal);
  return true;
}
