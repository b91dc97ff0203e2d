/*
 * Answers locale information from one fixed table of German (Germany) values, whatever the
 * machine's own settings, so every user gets the same separators and formats.
 */
#include "base/LocaleStrings.h"

#include <string_view>

#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

struct LocaleEntry {
  LCTYPE type;
  std::string_view value;
};

// Each kind appears once, so the order of entries changes no answer; the currency sign is the only
// non-ASCII value and passes through the _cp literal.
constexpr LocaleEntry kGermanGermany[] = {
    {LOCALE_ILANGUAGE, "0407"},
    {LOCALE_SLANGUAGE, "Deutsch (Deutschland)"},
    {LOCALE_SABBREVLANGNAME, "DEU"},
    {LOCALE_SCOUNTRY, "Deutschland"},
    {LOCALE_IDEFAULTCODEPAGE, "850"},
    {LOCALE_SLIST, ";"},
    {LOCALE_IMEASURE, "0"},
    {LOCALE_SDECIMAL, ","},
    {LOCALE_STHOUSAND, "."},
    {LOCALE_SGROUPING, "3;0"},
    {LOCALE_IDIGITS, "2"},
    {LOCALE_ILZERO, "1"},
    {LOCALE_SCURRENCY, "€"_cp},
    {LOCALE_SINTLSYMBOL, "EUR"},
    {LOCALE_SMONDECIMALSEP, ","},
    {LOCALE_SMONTHOUSANDSEP, "."},
    {LOCALE_ICURRDIGITS, "2"},
    {LOCALE_ICURRENCY, "3"},
    {LOCALE_INEGCURR, "8"},
    {LOCALE_SDATE, "."},
    {LOCALE_STIME, ":"},
    {LOCALE_SSHORTDATE, "dd.MM.yyyy"},
    {LOCALE_SLONGDATE, "dddd, d. MMMM yyyy"},
    {LOCALE_IDATE, "1"},
    {LOCALE_ITIME, "1"},
    {LOCALE_SPOSITIVESIGN, ""},
    {LOCALE_SNEGATIVESIGN, "-"},
    {LOCALE_SENGLANGUAGE, "German"},
    {LOCALE_SENGCOUNTRY, "Germany"},
    {LOCALE_STIMEFORMAT, "HH:mm:ss"},
    {LOCALE_IDEFAULTANSICODEPAGE, "1252"},
    {LOCALE_IFIRSTDAYOFWEEK, "0"},
};

}  // namespace

CString GetLocaleString(LCTYPE type) {
  for (const LocaleEntry& entry : kGermanGermany)
    if (entry.type == type) return CString(entry.value);
  return {};
}
