/*
 * ExecuteBuiltIn checks each word's argument count and types, throwing a run error that names the
 * word, and hands the work to the helpers above. $P and $* run a named position through
 * CallPositions, which saves the script's variables and error frame and restores them afterwards,
 * so only the summed or pre-recorded results come back. $T and the band words read fee tables
 * through R_TAB. RoundDecimals rounds with a small allowance and then uses DecimalHalfRoundedUp to
 * lift exact decimal halves that binary storage left just below.
 */
#include "engine/BuiltInWords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/BookingFile.h"
#include "engine/ExpressionEvaluator.h"
#include "engine/FeeTable.h"
#include "engine/ProcedureRunner.h"
#include "engine/RunError.h"
#include "engine/ScriptServices.h"
#include "engine/TemplateFile.h"
#include "platform/runtime/CodePage.h"

namespace {

using Arguments = std::span<ScriptWert>;

[[noreturn]] void WrongCount(std::string_view name) { ThrowScriptError("$" + std::string(name) + ": Falsche Parameterzahl"); }

void ExpectCount(const Arguments& arguments, size_t least, size_t most, std::string_view name) {
  if (arguments.size() < least || arguments.size() > most) WrongCount(name);
}

double Number(const ScriptWert& value) {
  if (!value.IsNumber()) ThrowScriptError("Falscher Datentyp");
  return value.number;
}

const std::string& Text(const ScriptWert& value) {
  if (!value.IsText()) ThrowScriptError("Falscher Datentyp");
  return value.text;
}

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2; a value outside the int32 range is a type
// error rather than wrapping around.
int Whole(const ScriptWert& value) {
  const double number = std::trunc(Number(value));
  if (number > INT32_MAX || number < INT32_MIN) ThrowScriptError("Falscher Datentyp");
  return static_cast<int>(number);
}

// Runs a position for $P and its relatives: once, or while its provider answers true. The
// caller's variables and error frame come back afterwards; only the results count.
double CallPositions(const std::string& name, bool repeat, bool record) {
  RtxPosition& position = FindRtxPosition(name);
  // A position without a provider, or either of the two prepayment totals, runs once even when $*
  // asked for repetition.
  if (!position.provider || name == "VZA_ALL_BRUTTO" || name == "VZA_ALL_NETTO") repeat = false;
  const ScriptVariablesMark saved = SaveScriptVariables();
  const ScriptErrorFrame frame = CurrentErrorFrame();
  double sum = 0;
  bool again = repeat;
  // With repeat false the loop ends after the first call; otherwise it ends after the first call
  // that leaves `again` false.
  for (int index = 0;; ++index) {
    PushCallName(name);
    const double result = CallRtxPosition(position, index, again);
    PopCallName();
    // When recording, each result goes into the pre-record opened by the caller and the returned
    // sum stays 0.
    if (record) GetDocumentBookkeeping().VormerkSumme(result);
    else sum += result;
    if (!again) break;
  }
  // The frame is restored before the variables, after every call of the loop has finished.
  CurrentErrorFrame() = frame;
  RestoreScriptVariables(saved);
  return sum;
}

// "<ABRUFEN>" returns the total stored under the key, "<DELETE>" drops the key and returns 0, and
// any other target is a position whose results are recorded under the key between VormerkStart and
// VormerkEnde.
double PreRecord(const Arguments& arguments, bool repeat) {
  ExpectCount(arguments, 2, 2, "PVOR");
  const std::string& key = Text(arguments[0]);
  const std::string& target = Text(arguments[1]);
  DocumentBookkeeping& bookkeeping = GetDocumentBookkeeping();
  if (target == "<ABRUFEN>") {
    const ScriptVariablesMark saved = SaveScriptVariables();
    const double total = bookkeeping.VormerkAbrufen(key);
    RestoreScriptVariables(saved);
    return total;
  }
  if (target == "<DELETE>") {
    bookkeeping.VormerkLoeschen(key);
    return 0;
  }
  bookkeeping.VormerkStart(key);
  CallPositions(target, repeat, true);
  bookkeeping.VormerkEnde();
  return 0;
}

// Both texts are converted to 1252 and upper-cased, then compared byte by byte. The result is
// second minus first at the first difference, so "A" against "B" gives 66 - 65 = 1. The end of a
// text counts as 0, so "AB" against "A" gives -66.
int CompareNoCase850(const std::string& first, const std::string& second) {
  std::string a = qv::ConvertCodePage(first, qv::CodePage::Cp850, qv::CodePage::Cp1252);
  std::string b = qv::ConvertCodePage(second, qv::CodePage::Cp850, qv::CodePage::Cp1252);
  qv::MakeUpper1252(a);
  qv::MakeUpper1252(b);
  for (size_t i = 0;; ++i) {
    const int ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const int cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    if (ca != cb || ca == 0) return cb - ca;
  }
}

// The argument count must be the table's dimension plus one: (table, x) for one dimension with y
// taken as 0, and (table, x, y) for two.
ScriptWert TableValue(const Arguments& arguments) {
  if (arguments.empty()) WrongCount("Tabellenzugriff");
  const int table = Whole(arguments[0]);
  if (static_cast<int>(arguments.size()) != GetTableDimension(table) + 1) WrongCount("Tabellenzugriff");
  const double x = Number(arguments[1]);
  const double y = arguments.size() > 2 ? Number(arguments[2]) : 0;
  const bool variables = ScriptVariablesExist();
  // x and y are put back after the lookup, so whatever the lookup or a '$' cell's evaluation does
  // to them does not reach the caller.
  const ScriptWert savedX = variables ? PeekScriptValue('x') : ScriptWert{};
  const ScriptWert savedY = variables ? PeekScriptValue('y') : ScriptWert{};
  const FeeEntry cell = R_TAB(table, x, y);
  ScriptWert result;
  if (cell.IsNumber()) result = ScriptWert::OfNumber(cell.number);
  else if (!cell.text.empty() && cell.text[0] == '$') result = EvalScriptExpression(cell.text);
  else result = ScriptWert::OfText(cell.text);
  if (variables) {
    SetScriptValue('x', savedX);
    SetScriptValue('y', savedY);
  }
  return result;
}

// $OX, $UX (x bounds; arguments table, x, y) and $OY, $UY (y bounds; table, y, x).
double BandBound(const Arguments& arguments, bool alongX, bool upper) {
  if (arguments.size() < 2 || arguments.size() > 3) {
    const std::string name = std::string(1, upper ? 'O' : 'U') + (alongX ? 'X' : 'Y');
    ThrowScriptError(name + ": Falsche Parameterzahl");
  }
  const int table = Whole(arguments[0]);
  const double asked = Number(arguments[1]);
  const double other = arguments.size() > 2 ? Number(arguments[2]) : 0;
  FeeBounds bounds;
  // R_TAB always takes x before y, so for $OY and $UY the asked value and the other one are
  // swapped back into place.
  if (alongX) R_TAB(table, asked, other, &bounds);
  else R_TAB(table, other, asked, &bounds);
  if (alongX) return upper ? bounds.xUpper : bounds.xLower;
  return upper ? bounds.yUpper : bounds.yLower;
}

ScriptWert TimeItem(BuiltInWord word, const Arguments& arguments) {
  if (arguments.size() != 2) ThrowScriptError("falsche Parameterzahl");
  const std::string& group = Text(arguments[0]);
  const std::string& kindText = Text(arguments[1]);
  int kind;
  // "I" gives kind 0 and "A" gives kind 1, with case ignored.
  if (qv::EqualNoCase1252(kindText, "I")) kind = 0;
  else if (qv::EqualNoCase1252(kindText, "A")) kind = 1;
  else ThrowScriptError("Zweiter Parameter darf nur \"I\" oder \"A\" sein");
  TimeItemSource& items = GetTimeItemSource();
  // Amounts and rates arrive in hundredths and are returned divided by 100. $N returns the
  // activities as text.
  if (word == BuiltInWord::Z) return ScriptWert::OfNumber(items.TakeZeitBetrag(group, kind) / 100.0);
  if (word == BuiltInWord::S) return ScriptWert::OfNumber(items.GetZeitSatz(group, kind) / 100.0);
  return ScriptWert::OfText(items.GetZeitTaetigkeiten(group, kind));
}

// When the shortest decimal reading of a finite magnitude ends on half a step of the
// decimals (a 5 just below the step and nothing after it), that reading rounded away from
// zero; none for every other value.
std::optional<double> DecimalHalfRoundedUp(double magnitude, int decimals) {
  if (!std::isfinite(magnitude)) return std::nullopt;
  char reading[32];
  const char* const first = reading;
  const char* const end = std::to_chars(reading, reading + sizeof reading, magnitude, std::chars_format::scientific).ptr;
  // "d.ddde+x": the digits, the first one at the power x of ten.
  const char* const mark = std::find(first, end, 'e');
  // For 131072.735 the shortest reading is "1.31072735e+05", which gives the digits "131072735"
  // and the power 5.
  std::string digits(first, mark);
  std::erase(digits, '.');
  int power = 0;
  // from_chars does not accept a leading '+', so it is skipped.
  std::from_chars(mark + (mark[1] == '+' ? 2 : 1), end, power);
  const int64_t halfDigit = int64_t{power} + decimals + 1;
  // The digit at index i stands at the power (power - i), so the half digit sits at index power +
  // decimals + 1. In the example that is 5 + 2 + 1 = 8, the last digit, and it is a 5.
  if (halfDigit != static_cast<int64_t>(digits.size()) - 1 || digits.back() != '5') return std::nullopt;
  digits.pop_back();
  // One step more on the digits above the half.
  size_t at = digits.size();
  // Nines carry upward: 0.995 to 2 decimals leaves "99", which becomes "00" and then "100"; with
  // "e-2" appended this gives 1.00.
  for (; at > 0 && digits[at - 1] == '9'; --at) digits[at - 1] = '0';
  if (at == 0)
    digits.insert(digits.begin(), '1');
  else
    ++digits[at - 1];
  // The remaining digits count in steps of 10^-decimals: "13107274e-2" is 131072.74, and with -2
  // decimals 250 gives "3e2" = 300.
  digits += "e" + std::to_string(-decimals);
  double rounded = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), rounded).ec != std::errc{}) return std::nullopt;
  return rounded;
}

}  // namespace

double RoundDecimals(double value, int decimals) {
  // Past 400 decimals either way the factor stays infinite or zero and the result NaN: a
  // count from a script costs no more than that.
  decimals = std::clamp(decimals, -kMaxRoundingDecimals, kMaxRoundingDecimals);
  double factor = 1;
  // The factor is built by repeated multiplication or division by 10; there is no call to pow.
  for (int i = 0; i < decimals; ++i) factor *= 10;
  for (int i = 0; i > decimals; --i) factor /= 10;
  const double magnitude = std::fabs(value);
  // For example 2.345 to 2 decimals: (2.345 + 1e-11) * 100 + 0.5 is just above 235, floor gives
  // 235, and the result is 2.35.
  double rounded = std::floor((magnitude + 1e-11) * factor + 0.5) / factor;
  // Above about 45,000 the allowance is below a double's resolution: 131072.735 is held a
  // little below its reading and went down. A value on half a step goes up as it reads.
  if (const std::optional<double> up = DecimalHalfRoundedUp(magnitude, decimals); up && *up > rounded) rounded = *up;
  // Rounding works on the magnitude and the sign is restored here, so -2.345 gives -2.35 and
  // halves go away from zero.
  return value < 0 ? -rounded : rounded;
}

ScriptWert ExecuteBuiltIn(BuiltInWord word, Arguments arguments) {
  using W = BuiltInWord;
  auto number = [](double value) { return ScriptWert::OfNumber(value); };
  switch (word) {
    case W::B:
      // $B returns its last argument, moved out of the span.
      if (arguments.empty()) ThrowScriptError("Operanden-Stack-Unterlauf");
      return std::move(arguments.back());
    case W::P:
    case W::Star:
      ExpectCount(arguments, 1, 1, "P");
      return number(CallPositions(Text(arguments[0]), word == W::Star, false));
    case W::PVor:
    case W::StarVor: return number(PreRecord(arguments, word == W::StarVor));
    case W::CalledFrom:
      ExpectCount(arguments, 1, 1, "CALLEDFROM");
      return number(IsOnCallNameList(Text(arguments[0])) ? 1 : 0);
    case W::Q: {
      ExpectCount(arguments, 1, 2, "Q");
      // The number of decimals defaults to 2.
      const int decimals = arguments.size() > 1 ? Whole(arguments[1]) : 2;
      return number(RoundDecimals(GetPositionTotal(Text(arguments[0])), decimals));
    }
    case W::Set: {
      ExpectCount(arguments, 1, 2, "SET");
      const double value = arguments.size() > 1 ? Number(arguments[1]) : 0;
      const std::string& name = Text(arguments[0]);
      // $SET returns the total the position had before; without a second argument the total is set
      // to 0.
      const double before = GetPositionTotal(name);
      SetPositionTotal(name, value);
      return number(before);
    }
    case W::Round:
      ExpectCount(arguments, 2, 2, "ROUND");
      return number(RoundDecimals(Number(arguments[0]), Whole(arguments[1])));
    case W::Sqrt: {
      ExpectCount(arguments, 1, 2, "SQRT");
      const double root = std::sqrt(Number(arguments[0]));
      return number(arguments.size() > 1 ? RoundDecimals(root, Whole(arguments[1])) : root);
    }
    case W::A: {
      ExpectCount(arguments, 2, 2, "A");
      const int64_t divisor = Whole(arguments[0]);
      const int64_t value = Whole(arguments[1]);
      if (divisor == 0) ThrowScriptError("Division durch 0");
      // Divisor comes first, then value. For positive numbers this rounds the quotient up: 7 and 3
      // give (7 + 2) / 3 = 3. The sum is taken in int64, so it cannot overflow int32.
      return number(static_cast<double>((value + divisor - 1) / divisor));
    }
    case W::C:
      ExpectCount(arguments, 2, 2, "C");
      return number(CompareNoCase850(Text(arguments[0]), Text(arguments[1])));
    case W::Instr:
      ExpectCount(arguments, 2, 2, "INSTR");
      // This is a byte-exact, case-sensitive search; an empty second text always gives 1.
      return number(Text(arguments[0]).find(Text(arguments[1])) != std::string::npos ? 1 : 0);
    case W::Str: {
      ExpectCount(arguments, 1, 2, "STR");
      const double value = Number(arguments[0]);
      if (arguments.size() == 1) return ScriptWert::OfText(FormatScriptValue(number(value), std::nullopt));
      return ScriptWert::OfText(FormatScriptValue(number(value), std::string_view(Text(arguments[1]))));
    }
    case W::Ini: {
      ExpectCount(arguments, 1, 2, "I");
      std::string value = GetTemplateEnvironment().GetInstallationString(Text(arguments[0]));
      // The second argument is used only when the installation value is empty.
      if (value.empty() && arguments.size() > 1) value = Text(arguments[1]);
      CString switches(value);
      // The markers "<B>" and "<K>" become the single control bytes 0x02 and 0x0B.
      switches.Replace("<B>", "\x02");
      switches.Replace("<K>", "\x0B");
      return ScriptWert::OfText(std::string(static_cast<std::string_view>(switches)));
    }
    case W::X: {
      ExpectCount(arguments, 1, 2, "X");
      const TemplateEnvironment& environment = GetTemplateEnvironment();
      const int type = Whole(arguments[0]);
      // With a serial, $X returns 1 or 0 for whether that block exists. Without one, it returns
      // the first serial found from 0, or 0 when the answer is not positive.
      if (arguments.size() > 1) return number(environment.HasAnsatzBlock(type, Whole(arguments[1])) ? 1 : 0);
      const int serial = environment.FindNextAnsatzBlock(type, 0);
      return number(serial > 0 ? serial : 0);
    }
    case W::T: return TableValue(arguments);
    case W::OX: return number(BandBound(arguments, true, true));
    case W::UX: return number(BandBound(arguments, true, false));
    case W::OY: return number(BandBound(arguments, false, true));
    case W::UY: return number(BandBound(arguments, false, false));
    case W::Z:
    case W::S:
    case W::N: return TimeItem(word, arguments);
    case W::SvVar:
      ExpectCount(arguments, 2, 2, "SVVAR");
      // The fault is checked against the pairs collected before this one; the pair is added only
      // when the check returns no text.
      if (const std::string fault = BookingExtraFault(Text(arguments[0]), Text(arguments[1]), GetBookingExtras().size()); !fault.empty())
        ThrowScriptError(fault);
      AddBookingExtra(Text(arguments[0]), Text(arguments[1]));
      return number(0);
  }
  ThrowScriptError("Operator existiert nicht");
}
