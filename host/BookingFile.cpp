#include "host/BookingFile.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/runtime/Format.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"

namespace qv {
namespace {

using namespace qv::literals;

struct ArtKind {
  std::string_view art;
  int vorgangsart;
};

constexpr std::array kArts{
    ArtKind{"Schlußrechnung"_cp, 2}, ArtKind{"Nebenrechnung", 2},          ArtKind{"Abschlagsrechnung", 3},
    ArtKind{"Angebot", 0},           ArtKind{"Auftragsbestätigung"_cp, 0}, ArtKind{"Lieferschein", 0},
    ArtKind{"Dokument", 0},
};

// The keys read once; LRECH is the only one that may be missing.
constexpr std::array<std::string_view, 8> kSingleKeys{"ART",    "AUFTRAG", "ADRESSE", "RECHNR",
                                                      "LRECH",  "ANSATZ",  "RECHDAT", "VORANSICHT"};
constexpr std::string_view kEndMark = "__ENDE=";
constexpr std::string_view kHandOverId = "__KENNUNG=";

// What the program writes holds at most 255 characters; a longer value is damage.
constexpr size_t kMaxValueLength = 255;

std::optional<int32_t> ReadInt32(std::string_view text) {
  int64_t value = 0;
  const ScanResult scan = ScanInteger(text, value);
  if (!scan.ok || scan.overflow || scan.end != text.size() || value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return static_cast<int32_t>(value);
}

// "%.02lfEUR": at most two decimals (a third would be rounded away unseen) and within
// the module's limit for amounts, 10^13 hundredths.
std::optional<int64_t> ReadEuroAmount(std::string_view text) {
  constexpr std::string_view kEuro = "EUR";
  constexpr int64_t kMaxHundredths = 10'000'000'000'000;
  if (!text.ends_with(kEuro)) return std::nullopt;
  text.remove_suffix(kEuro.size());
  const size_t point = text.find('.');
  if (point != std::string_view::npos && text.size() - point - 1 > 2) return std::nullopt;
  int64_t hundredths = 0;
  const ScanResult scan = ScanFixed(text, hundredths, 2);
  if (!scan.ok || scan.overflow || scan.end != text.size() || hundredths > kMaxHundredths ||
      hundredths < -kMaxHundredths)
    return std::nullopt;
  return hundredths;
}

// "<account>,<amount>EUR" with an account from -100 to 99 other than 0.
std::optional<AccountBooking> ReadBooking(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto account = ReadInt32(text.substr(0, comma));
  const auto amount = ReadEuroAmount(text.substr(comma + 1));
  if (!account || !amount || *account < -100 || *account > 99 || *account == 0) return std::nullopt;
  return AccountBooking{*account, *amount};
}

bool IsDigits(std::string_view text) {
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

// "DD.MM.YYYY", a date of the calendar.
std::optional<DbDate> ReadDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
  const std::string_view day = text.substr(0, 2), month = text.substr(3, 2), year = text.substr(6);
  if (!IsDigits(day) || !IsDigits(month) || !IsDigits(year)) return std::nullopt;
  DbDate date;
  date.day = *ReadInt32(day);
  date.month = *ReadInt32(month);
  date.year = *ReadInt32(year);
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  constexpr std::array kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0))
    return std::nullopt;
  return date;
}

bool IsHandOverId(std::string_view text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The file's lines, read once: each ends with CR LF. A CR or LF of its own, a Ctrl-Z or a
// NUL (where a reader of DOS text or of C strings ends a line or the text) and a last line
// without its CR LF stop the reading: the file is refused then, so that every reader sees
// the same lines up to the end mark. Nullopt with the reason in `error`.
std::optional<std::vector<std::string_view>> ReadLines(std::string_view bytes, std::string& error) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t stop = bytes.find_first_of(std::string_view("\r\n\x1A\0", 4));
    if (stop != std::string_view::npos && bytes.compare(stop, 2, "\r\n") == 0) {
      lines.push_back(bytes.substr(0, stop));
      bytes.remove_prefix(stop + 2);
      continue;
    }
    const unsigned line = static_cast<unsigned>(lines.size() + 1);
    if (stop == std::string_view::npos || bytes[stop] == '\r' || bytes[stop] == '\n')
      error = stop == std::string_view::npos || stop + 1 == bytes.size()
                  ? std::string("the file does not end with its end mark: it is incomplete")
                  : Format("line %u ends without CR LF: the file is damaged", line);
    else
      error = Format("line %u holds %s, which ends the file for a reader of its lines: the file is damaged", line,
                     bytes[stop] == '\x1A' ? "a Ctrl-Z" : "a NUL");
    return std::nullopt;
  }
  return lines;
}

struct Value {
  std::string text;
  size_t line = 0;
};

std::string BadValue(const Value& value, std::string_view key) {
  return Format("line %u: %s=%s: not a valid value", static_cast<unsigned>(value.line), key, value.text);
}

}  // namespace

int VorgangsartOf(std::string_view art) {
  for (const ArtKind& kind : kArts)
    if (kind.art == art) return kind.vorgangsart;
  return 0;
}

std::optional<BookingFile> ParseBookingFile(std::string_view bytes, std::string& error) {
  const auto lines = ReadLines(bytes, error);
  if (!lines) return std::nullopt;
  // The end mark is the last line and counts the bytes before it, each line with its CR LF.
  size_t before = 0;
  for (size_t i = 0; i + 1 < lines->size(); ++i) before += (*lines)[i].size() + 2;
  const std::string_view endMark = lines->empty() ? std::string_view() : lines->back();
  const std::string_view count = endMark.substr(std::min(endMark.size(), kEndMark.size()));
  if (!endMark.starts_with(kEndMark) || count.empty() || count.size() > 9 || !IsDigits(count) ||
      *ReadInt32(count) != static_cast<int64_t>(before)) {
    error = "the file does not end with its end mark: it is incomplete";
    return std::nullopt;
  }
  // The hand-over's id from its fixed place, the line before the end mark: the template's
  // extras stand before it, so none of them can pass for it.
  const std::string_view id = lines->size() < 2 ? std::string_view() : (*lines)[lines->size() - 2];
  if (!id.starts_with(kHandOverId) || !IsHandOverId(id.substr(kHandOverId.size()))) {
    error = "the hand-over's id (__KENNUNG=<32 lower-case hex digits>) is not the line before __ENDE";
    return std::nullopt;
  }
  BookingFile file;
  file.kennung = id.substr(kHandOverId.size());
  std::map<std::string, Value, std::less<>> single;
  for (size_t index = 0; index + 2 < lines->size(); ++index) {
    const std::string_view line = (*lines)[index];
    const size_t lineNumber = index + 1;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      error = Format("line %u: no \"=\" in \"%s\"", static_cast<unsigned>(lineNumber), line);
      return std::nullopt;
    }
    const std::string_view key = line.substr(0, equals);
    const Value value{std::string(line.substr(equals + 1)), lineNumber};
    if (value.text.size() > kMaxValueLength) {
      error = Format("line %u: the value of %s is longer than %u characters", static_cast<unsigned>(lineNumber), key,
                     static_cast<unsigned>(kMaxValueLength));
      return std::nullopt;
    }
    if (key == "VZA") {
      const auto invoice = ReadInt32(value.text);
      if (!invoice || *invoice <= 0) {
        error = BadValue(value, key);
        return std::nullopt;
      }
      file.prepayments.push_back(*invoice);
    } else if (key == "BUCHUNG") {
      const auto booking = ReadBooking(value.text);
      if (!booking) {
        error = BadValue(value, key);
        return std::nullopt;
      }
      file.bookings.push_back(*booking);
    } else {
      for (const std::string_view singleKey : kSingleKeys)
        if (key == singleKey) single.emplace(key, value);
    }
  }

  for (const std::string_view key : kSingleKeys) {
    if (key != "LRECH" && !single.contains(key)) {
      error = Format("the key %s is missing", key);
      return std::nullopt;
    }
  }
  const auto at = [&](std::string_view key) -> const Value& { return single.find(key)->second; };
  const auto readId = [&](std::string_view key, int32_t& id) {
    const auto number = ReadInt32(at(key).text);
    if (!number || *number < 0) {
      error = BadValue(at(key), key);
      return false;
    }
    id = *number;
    return true;
  };

  file.art = at("ART").text;
  bool knownArt = false;
  for (const ArtKind& kind : kArts) knownArt = knownArt || kind.art == file.art;
  if (!knownArt) {
    error = BadValue(at("ART"), "ART");
    return std::nullopt;
  }
  if (!readId("AUFTRAG", file.order) || !readId("ADRESSE", file.address) || !readId("ANSATZ", file.ansatz))
    return std::nullopt;
  if (!at("RECHNR").text.empty() && !readId("RECHNR", file.invoiceNumber)) return std::nullopt;
  if (single.contains("LRECH") && !readId("LRECH", file.replacedInvoice)) return std::nullopt;

  const auto date = ReadDate(at("RECHDAT").text);
  if (!date) {
    error = BadValue(at("RECHDAT"), "RECHDAT");
    return std::nullopt;
  }
  file.invoiceDate = *date;

  const std::string& preview = at("VORANSICHT").text;
  if (preview != "J" && preview != "N") {
    error = BadValue(at("VORANSICHT"), "VORANSICHT");
    return std::nullopt;
  }
  file.preview = preview == "J";
  return file;
}

}  // namespace qv
