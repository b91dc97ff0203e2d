#include "host/BookingFile.h"

#include <array>
#include <map>

#include "platform/runtime/DosText.h"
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

// The length of the lines before the end mark, which must be the file's last line and
// count them exactly; nullopt for a file without it.
std::optional<size_t> LinesBeforeEndMark(std::string_view bytes) {
  if (!bytes.ends_with("\r\n")) return std::nullopt;
  const std::string_view lines = bytes.substr(0, bytes.size() - 2);
  const size_t newline = lines.rfind('\n');
  const size_t start = newline == std::string_view::npos ? 0 : newline + 1;
  const std::string_view last = lines.substr(start);
  if (!last.starts_with(kEndMark)) return std::nullopt;
  const std::string_view count = last.substr(kEndMark.size());
  if (count.empty() || count.size() > 9 || !IsDigits(count) || *ReadInt32(count) != static_cast<int64_t>(start))
    return std::nullopt;
  return start;
}

bool IsHandOverId(std::string_view text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The hand-over's id from its fixed place, the last of the lines before the end mark: the
// template's extras stand before it, so none of them can pass for it.
std::optional<std::string> HandOverIdOf(std::string_view lines) {
  if (!lines.ends_with("\r\n")) return std::nullopt;
  lines.remove_suffix(2);
  const size_t newline = lines.rfind('\n');
  const std::string_view last = lines.substr(newline == std::string_view::npos ? 0 : newline + 1);
  if (!last.starts_with(kHandOverId) || !IsHandOverId(last.substr(kHandOverId.size()))) return std::nullopt;
  return std::string(last.substr(kHandOverId.size()));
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
  const std::optional<size_t> lines = LinesBeforeEndMark(bytes);
  if (!lines) {
    error = "the file does not end with its end mark: it is incomplete";
    return std::nullopt;
  }
  bytes = bytes.substr(0, *lines);
  BookingFile file;
  const auto kennung = HandOverIdOf(bytes);
  if (!kennung) {
    error = "the hand-over's id (__KENNUNG=<32 lower-case hex digits>) is not the line before __ENDE";
    return std::nullopt;
  }
  file.kennung = *kennung;
  std::map<std::string, Value, std::less<>> single;
  size_t lineNumber = 0;
  for (const std::string& line : SplitLines(bytes)) {
    ++lineNumber;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      error = Format("line %u: no \"=\" in \"%s\"", static_cast<unsigned>(lineNumber), line);
      return std::nullopt;
    }
    const std::string_view key = std::string_view(line).substr(0, equals);
    const Value value{line.substr(equals + 1), lineNumber};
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
