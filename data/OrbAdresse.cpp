/*
 * Implements the address record: its format language, its word keys in index 256 + 20, its
 * short-name key in index 256 + 4, its deletion and the rebuild of both indexes. AddressFields
 * views a record image and maps each placeholder letter either to a value (Value) or to a column
 * name (Name). FormatAddress first handles the template prefixes and then joins the values of the
 * placeholders. WordsOf splits the text fields into lower-cased words, and WordKeys turns them
 * into 12-byte keys that AddWordKeys and RemoveWordKeys apply. The word index is opened on first
 * use and closed by the destructor. Delete removes the record first, then its long text, words,
 * short-name key and list references.
 */
#include "platform/mfc/Exception.h"
#include "data/OrbAdresse.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/Betrag.h"
#include "base/ByteOrder.h"
#include "base/ConfigLine.h"
#include "base/Datum.h"
#include "base/MoneyFunctions.h"
#include "base/MsgPipe.h"
#include "base/StringFunctions.h"
#include "base/WildCompare.h"
#include "data/DBase.h"
#include "data/IndexFile.h"
#include "data/LogicalFile.h"
#include "data/Memo.h"
#include "data/SqlCursor.h"
#include "data/TempIndexSet.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// Catalogue numbers 260 and 276.
constexpr int32_t kShortNameIndex = kIndexBase + 4;
constexpr int32_t kWordIndex = kIndexBase + 20;
// Only the first 8 characters of a word go into its key; shorter words are padded with zero bytes.
constexpr size_t kWordLength = 8;

struct Field {
  size_t offset;
  size_t width;
};
// Byte offsets and widths inside the 938-byte image. For example, the box postcode ends at 906.
constexpr Field kShortName{12, 8}, kSalutation{20, 16}, kStreet{356, 48}, kPlace{404, 48}, kTelephone{452, 24},
    kFax{476, 24}, kMobile{500, 24}, kOther{524, 24}, kCustomer{548, 24}, kEmail{572, 64}, kInternet{636, 64},
    kLetterSalutation{700, 100}, kBirth1{802, 32}, kBirth2{834, 32}, kBox{890, 8}, kBoxPostcode{898, 8};
// At kCredit, 'D' reads a 64-bit amount and a 32-bit value at 882. kRemark holds the first link of
// the long text, and kRelated holds the link passed to RemoveReference.
constexpr size_t kArchiveFlag = 2, kNumber = 4, kRelated = 8, kBirthDate = 800, kAccount = 870, kCredit = 874,
                 kRemark = 886;

Field NameLine(int n) { return {36 + 64 * static_cast<size_t>(n - 1), 64}; }

std::string Get(std::span<const uint8_t> record, Field field) {
  return std::string(FieldToString(reinterpret_cast<const char*>(record.data() + field.offset), field.width));
}

// Only ASCII letters count, so umlauts are read as option characters in FormatAddress.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void Report(std::string_view text) { CTMsgPipeHandler::GetCurrent().EmitText(MSG_ERROR, text); }

// "Herr" in the accusative.
std::string Accusative(std::string value) {
  // "Herr" becomes "Herrn" and "Herr Dr. X" becomes "Herrn Dr. X"; any other value, such as
  // "Frau", is returned unchanged.
  if (value == "Herr") return "Herrn";
  if (value.rfind("Herr ", 0) == 0) return "Herrn " + value.substr(5);
  return value;
}

// The parts of a name line around its last "_" (else its last blank).
struct NameParts {
  std::string before, behind;
  bool split = false;
};
// "Anna Maria Schmidt" splits into "Anna Maria" and "Schmidt", while "Anna_Maria Schmidt" splits
// into "Anna" and "Maria Schmidt". Without a separator, both parts are the whole line.
NameParts SplitName(const std::string& line) {
  size_t at = line.rfind('_');
  if (at == std::string::npos) at = line.rfind(' ');
  if (at == std::string::npos) return {line, line, false};
  return {line.substr(0, at), line.substr(at + 1), true};
}

// "Anna Schmidt" becomes "Schmidt, Anna".
std::string Rearranged(const std::string& line) {
  const NameParts parts = SplitName(line);
  return parts.split ? parts.behind + ", " + parts.before : line;
}

// The town of a place field: behind its first blank when a postcode leads it.
bool HasPostcode(const std::string& place) {
  // The third character being a digit is what counts as a postcode: "53111 Bonn" qualifies, "Bonn"
  // does not.
  return place.size() > 2 && place[2] >= '0' && place[2] <= '9';
}
std::string Town(const std::string& place) {
  const size_t blank = place.find(' ');
  // "53111 Bonn" gives "Bonn". A field without a postcode, or without a blank, is returned whole.
  return HasPostcode(place) && blank != std::string::npos ? place.substr(blank + 1) : place;
}
std::string Postcode(const std::string& place) { return place.substr(0, place.find(' ')); }

// The word keys of an image: 8 characters of the word, then the link least significant
// byte first.
std::vector<std::array<uint8_t, 12>> WordKeys(const std::set<std::string>& words, RecordLink link) {
  std::vector<std::array<uint8_t, 12>> keys;
  for (const std::string& word : words) {
    // The link in bytes 8 to 11 makes the key unique per word and address, so two addresses can
    // share a word.
    std::array<uint8_t, 12> key{};
    std::copy_n(word.begin(), std::min(word.size(), kWordLength), key.begin());
    qv::StoreU32(key, kWordLength, link);
    keys.push_back(key);
  }
  return keys;
}

std::set<std::string> WordsOf(std::span<const uint8_t> record) {
  std::vector<Field> fields = {kShortName, kSalutation, kStreet, kPlace, kTelephone, kFax, kMobile, kOther, kCustomer,
                               kEmail, kInternet};
  for (int n = 1; n <= 5; ++n) fields.push_back(NameLine(n));
  static constexpr std::string_view kSeparators = " ,./:;-&_\"()*!";
  std::set<std::string> words;
  for (const Field& field : fields) {
    const std::string text = Get(record, field);
    size_t start = 0;
    // Consecutive separators give empty spans, which are skipped. An empty field ends after one
    // pass because start becomes 1.
    while (start <= text.size()) {
      size_t end = text.find_first_of(kSeparators, start);
      if (end == std::string::npos) end = text.size();
      if (end > start) {
        std::string word = text.substr(start, end - start);
        // Lower-casing through the Windows-1252 table lets the set merge case variants such as
        // "Bonn" and "BONN".
        for (char& c : word) c = static_cast<char>(qv::ToLower1252(static_cast<unsigned char>(c)));
        words.insert(word);
      }
      start = end + 1;
    }
  }
  return words;
}

void AddWordKeys(int ifp, std::span<const uint8_t> record, RecordLink link) {
  // The index data is the 4-byte link. Keys already present are skipped, so adding the same words
  // twice inserts nothing new.
  std::array<uint8_t, 4> data{};
  qv::StoreU32(data, 0, link);
  for (auto key : WordKeys(WordsOf(record), link))
    if (!IndexFind(ifp, key)) IndexInsertKey(ifp, key, data);
}

void RemoveWordKeys(int ifp, std::span<const uint8_t> record, RecordLink link) {
  // Each key that is found is deleted at the index's current position; keys that are missing are
  // ignored.
  for (auto key : WordKeys(WordsOf(record), link))
    if (IndexFind(ifp, key)) IndexDeleteCurrent(ifp);
}

// The values of one address for the format language.
class AddressFields {
 public:
  // Box mode starts on when the street is empty and the box is filled.
  AddressFields(std::span<const uint8_t> record, RecordLink link) : record_(record), link_(link) {
    const std::string street = Get(record, kStreet), box = Get(record, kBox);
    boxMode_ = street.empty() && !box.empty();
  }

  void SetBoxMode(bool on) { boxMode_ = on; }

  std::string Value(char code, const std::string& options) const {
    // A '+' anywhere in the options makes the accusative apply to 'A', 'C', 'N' and 'T'.
    const bool accusative = options.find('+') != std::string::npos;
    switch (Upper(code)) {
      case 'A':
        // 'A', 'C' and 'Z' still give their value, but they also report a message.
        Report("Adressformatierung: %A durch %2N ersetzen\n");
        return accusative ? Accusative(Line(2)) : Line(2);
      case 'B': return std::string(CDatum(qv::LoadU16(record_, kBirthDate)).Format());
      case 'C':
        Report("Adressformatierung: %C durch %3N ersetzen\n");
        return accusative ? Accusative(Line(3)) : Line(3);
      case 'D':
        return std::string(FormatMoney(qv::LoadI64(record_, kCredit), qv::LoadI32(record_, kCredit + 8), 0, ',', '.'));
      case 'E': {
        // The long text is opened from the remark link. With '-', only its first line is used,
        // with " ..." when more follows.
        CMemo memo(qv::LoadU32(record_, kRemark));
        return std::string(options.find('-') != std::string::npos ? memo.GetFirstLine() : memo.GetText());
      }
      case 'F': return Get(record_, kTelephone);
      case 'G': return qv::Format("%ld", qv::LoadI32(record_, kAccount));
      case 'H': return Get(record_, kOther);
      case 'I': return qv::LoadU16(record_, kArchiveFlag) != 0 ? "J" : "N";
      case 'J': return Get(record_, kInternet);
      case 'K': return Get(record_, kShortName);
      case 'L': return qv::Format("%ld", LinkRecord(link_));
      case 'M': return Get(record_, kEmail);
      case 'N': return accusative ? Accusative(Name(options)) : Name(options);
      case 'O': return Place(options);
      case 'P': return Get(record_, kBox);
      case 'Q': return Get(record_, kBoxPostcode);
      case 'R': return Get(record_, kLetterSalutation);
      case 'S': return boxMode_ ? "Postfach " + Get(record_, kBox) : Get(record_, kStreet);
      case 'T': return accusative ? Accusative(Get(record_, kSalutation)) : Get(record_, kSalutation);
      case 'U': return Get(record_, kCustomer);
      case 'W':
        // With no options, both birth fields are joined by " / "; "+" gives the first, "-" the
        // second, and any other option gives nothing.
        if (options.empty()) return Get(record_, kBirth1) + " / " + Get(record_, kBirth2);
        if (options == "+") return Get(record_, kBirth1);
        if (options == "-") return Get(record_, kBirth2);
        return {};
      case 'X': return std::string(COrbAdresse::GetFaxNumber(record_));
      case 'Y': return Get(record_, kMobile);
      case 'Z':
        Report("Adressformatierung: %Z durch \\n ersetzen\n");
        return "\n";
      // An unknown code reports a message and gives an empty value, which FormatAddress then
      // skips.
      default:
        Report(qv::Format("ungültiger Platzhalter in Adressformatstring: %c"_cp, code));
        return {};
    }
  }

  // Used for $DESC: templates. 'N' accepts only no option or one digit from 1 to 5: "" gives
  // "Name1", "3" gives "Name3", and "+3" is reported and gives nothing.
  static std::string Name(char code, const std::string& options) {
    switch (Upper(code)) {
      case 'A': return "Name2";
      case 'B': return "Geburtsdatum";
      case 'C': return "Name3";
      case 'D': return "Kreditrahmen";
      case 'E': return "Bemerkung";
      case 'F': return "Telefon";
      case 'G': return "Konto";
      case 'H': return "Sonstige";
      case 'I': return "AutoArchiv";
      case 'J': return "Internet";
      case 'K': return "Kurzname";
      case 'L': return "Nummer";
      case 'M': return "Email";
      case 'N': {
        if (!(options.empty() || (options.size() == 1 && options[0] >= '1' && options[0] <= '5'))) {
          Report(qv::Format("Ungültige Option in Adressformatstring: %sN"_cp, options));
          return {};
        }
        return qv::Format("Name%c", options.empty() ? '1' : options[0]);
      }
      case 'O': return "Ort";
      case 'P': return "Postfach";
      case 'Q': return "PostfachPLZ";
      case 'R': return "Briefanrede";
      case 'S': return "Strasse";
      case 'T': return "Anrede";
      case 'U': return "Kundennummer";
      case 'W': return "Geburtsdaten";
      case 'X': return "Faxnummer";
      case 'Y': return "Handynummer";
      case 'Z': return "Zeilenumbruch";
      default:
        Report(qv::Format("ungültiger Platzhalter in Adressformatstring: %c"_cp, code));
        return {};
    }
  }

 private:
  std::string Line(int n) const { return Get(record_, NameLine(n)); }

  // The first digit from 1 to 5 in the options picks the line (default 1). '!' rearranges it, '<'
  // and '>' take the part before or behind the split, and otherwise underscores are removed:
  // "Anna_Schmidt" gives "AnnaSchmidt".
  std::string Name(const std::string& options) const {
    int n = 1;
    for (char c : options)
      if (c >= '1' && c <= '5') {
        n = c - '0';
        break;
      }
    const std::string line = Line(n);
    const NameParts parts = SplitName(line);
    if (options.find('!') != std::string::npos) return Rearranged(line);
    if (options.find('<') != std::string::npos) return parts.before;
    if (options.find('>') != std::string::npos) return parts.behind;
    std::string joined = line;
    std::erase(joined, '_');
    return joined;
  }

  // '!' gives the town, and '#' gives the postcode (the box postcode in box mode). Otherwise the
  // whole place is used, or in box mode the box postcode plus the town: box postcode "53001" with
  // "53111 Bonn" gives "53001 Bonn".
  std::string Place(const std::string& options) const {
    const std::string place = Get(record_, kPlace);
    if (options.find('!') != std::string::npos) return Town(place);
    if (options.find('#') != std::string::npos) return boxMode_ ? Get(record_, kBoxPostcode) : Postcode(place);
    return boxMode_ ? Get(record_, kBoxPostcode) + " " + Town(place) : place;
  }

  // Only a view of the record, so an AddressFields must not outlive the image it was made from.
  std::span<const uint8_t> record_;
  RecordLink link_;
  bool boxMode_ = false;
};

// ab"c becomes "ab""c", with the outer quotes added.
std::string Quoted(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';  // an embedded quote is doubled
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

struct COrbAdresse::WordIndex {
  // Stays 0 until iopend answers.
  int handle = 0;
};

COrbAdresse::COrbAdresse(RecordLink link, uint8_t* image, bool read) {
  // An empty address is all zero bytes, except for the credit field, which gets a stored zero
  // amount.
  if (link == 0) {
    CBetrag(0).Store(std::span(m_record).subspan(kCredit).first<CBetrag::kStoredSize>());
    return;
  }
  SetLink(link);
  // Without an image, or with `read`, the record is read from the file. With an image, all 938
  // bytes are also copied into it.
  if (!image || read) {
    if (!Read()) throw COrbWrongLinkException();
    if (image) std::memcpy(image, m_record.data(), m_record.size());
  } else {
    SetLink(link, image);
  }
}

COrbAdresse::~COrbAdresse() {
  if (!m_words) return;
  try {
    iclose(m_words->handle);
  } catch (CException* e) {
    e->Delete();
  }
}

int COrbAdresse::WordIndexHandle() {
  // m_words is set only after iopend returns, so if iopend throws, the destructor has nothing to
  // close.
  if (!m_words) {
    auto words = std::make_unique<WordIndex>();
    words->handle = iopend(kWordIndex);
    m_words = std::move(words);
  }
  return m_words->handle;
}

CString COrbAdresse::Description() const {
  return FormatAddress("%k%[, ]1N%[, ]2N%[, ]3N%[, ]4N%[, ]5N%[, ]S%[, ]O");
}

CString COrbAdresse::SortText() const { return Rearranged(Get(m_record, NameLine(1))); }

std::set<std::string> COrbAdresse::Words() const { return WordsOf(m_record); }

int COrbAdresse::Compare(const CQvObject& other) const {
  const auto* address = dynamic_cast<const COrbAdresse*>(&other);
  if (!address) return CQvObject::Compare(other);
  const int order = std::strcmp(SortText(), address->SortText());
  // The strcmp result is reduced to -1, 0 or 1.
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

CString COrbAdresse::GetFaxNumber(std::span<const uint8_t> record) {
  const std::string fax = Get(record, kFax), telephone = Get(record, kTelephone);
  if (fax.empty()) return {};
  const size_t dash = telephone.find('-');
  // A fax number shorter than 5 characters gets the telephone number up to and including its dash:
  // telephone "0228-12345" with fax "99" gives "0228-99".
  if (fax.size() < 5 && dash != std::string::npos) return telephone.substr(0, dash + 1) + fax;
  return fax;
}

CString COrbAdresse::FormatAddress(std::string_view format, const COrbAdresse* other) const {
  AddressFields fields(m_record, m_link);
  // Produces one line of 21 quoted, comma-separated fields: 20 taken from the address, then the
  // text behind the prefix. Surname and first name come from splitting SortText at the first ", ".
  if (format.substr(0, 6) == "$PALM:") {
    const std::string sort(SortText());
    const size_t comma = sort.find(", ");
    const std::string surname = comma == std::string::npos ? sort : sort.substr(0, comma);
    const std::string firstName = comma == std::string::npos ? "" : sort.substr(comma + 2);
    const std::string place = Get(m_record, kPlace);
    const std::string town = HasPostcode(place) ? Town(place) : place;
    const std::string postcode = HasPostcode(place) ? Postcode(place) : place;
    std::string line;
    for (const std::string& value :
         {surname, firstName, std::string(), fields.Value('y', ""), std::string(), fields.Value('f', ""),
          fields.Value('x', ""), fields.Value('h', ""), fields.Value('m', ""), fields.Value('s', ""), town,
          std::string(), postcode, std::string(), std::string(), std::string(),
          qv::Format("%ld", qv::LoadI32(m_record, kNumber)), fields.Value('l', ""), fields.Value('e', ""),
          std::string("0")})
      line += Quoted(value) + ",";
    return line + Quoted(std::string(format.substr(6))) + "\n";
  }
  bool describe = false;
  // The prefixes are checked in the order $DESC:, $KN, $PF, so they are recognised only in that
  // order.
  if (format.substr(0, 6) == "$DESC:") {
    describe = true;
    format.remove_prefix(6);
  }
  // A nonempty short name is the whole result; otherwise the rest of the template is used.
  if (format.substr(0, 3) == "$KN") {
    const std::string shortName = Get(m_record, kShortName);
    if (!shortName.empty()) return shortName;
    format.remove_prefix(3);
  }
  if (format.substr(0, 3) == "$PF") {
    format.remove_prefix(3);
    // $PF switches box mode on only when the box field is filled; otherwise the constructor's
    // choice stays.
    if (!Get(m_record, kBox).empty()) fields.SetBoxMode(true);
  }
  std::unique_ptr<AddressFields> otherFields;
  if (other) otherFields = std::make_unique<AddressFields>(other->m_record, other->m_link);

  CString unescaped(format);
  // Control escapes are turned into characters before parsing.
  UnescapeControlChars(unescaped);
  const std::string text(unescaped);
  std::string result;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      result += text[i++];
      continue;
    }
    ++i;
    std::string separator = "\n";
    // "%[, ]" sets the separator for this placeholder, and a literal "\n" inside it becomes a
    // newline. An unclosed bracket uses up the rest of the template.
    if (i < text.size() && text[i] == '[') {
      const size_t close = text.find(']', i + 1);
      separator = text.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      for (size_t at; (at = separator.find("\\n")) != std::string::npos;) separator.replace(at, 2, "\n");
      i = close == std::string::npos ? text.size() : close + 1;
    }
    std::string options;
    while (i < text.size() && !IsLetter(text[i])) options += text[i++];
    if (i >= text.size()) break;  // no code letter: the result ends here
    const char code = text[i++];
    std::string value = describe ? AddressFields::Name(code, options) : fields.Value(code, options);
    // A value equal to the other address's value for the same placeholder is dropped.
    if (otherFields && !describe && otherFields->Value(code, options) == value) value.clear();
    // An empty value adds nothing, not even its separator.
    if (value.empty()) continue;
    // The separator goes only before upper-case codes, and only when the result already ends in
    // something other than a newline.
    if (code >= 'A' && code <= 'Z' && !result.empty() && result.back() != '\n') result += separator;
    result += value;
  }
  return result;
}

void COrbAdresse::AddWords() {
  const int ifp = WordIndexHandle();
  // The index stays locked until every key of this address has been added.
  IndexLockScope lock(ifp);
  AddWordKeys(ifp, m_record, m_link);
}

void COrbAdresse::RemoveWords() {
  const int ifp = WordIndexHandle();
  IndexLockScope lock(ifp);
  RemoveWordKeys(ifp, m_record, m_link);
}

bool COrbAdresse::Delete(int flags) {
  CDBase base;
  // Any record that still refers to this address blocks the deletion.
  if (const RecordLink referrer = base.FindReferrer(m_link); referrer != 0) {
    if ((flags & 1) == 0)
      CTMsgPipeHandler::GetCurrent().Error("Adresse konnte nicht gelöscht werden, da noch ein(e)\n%s darauf verweist"_cp,
                                           GetRecordFileName(LinkFile(referrer), false));
    return false;
  }
  // The record goes first: while it stands, its long text, words and entries must stay.
  const std::array<uint8_t, kLength> record = m_record;
  const RecordLink link = m_link;
  if (!CQvObject::Delete(flags)) return false;

  base.RemoveReference(link, qv::LoadU32(record, kRelated));
  // The long text's records are freed along its chain.
  if (const RecordLink remark = qv::LoadU32(record, kRemark); remark != 0) CMemo(remark).Clear();
  {
    // The word index is locked only while this address's keys are removed.
    const int words = WordIndexHandle();
    IndexLockScope lock(words);
    RemoveWordKeys(words, record, link);
  }
  if (const std::string shortName = Get(record, kShortName); !shortName.empty()) {
    // The try/catch closes the index on any exception and then rethrows it.
    const int ifp = base.OpenIndexFile(kShortNameIndex);
    try {
      IndexLockScope lock(ifp);
      std::array<uint8_t, 8> key{};
      std::copy(shortName.begin(), shortName.end(), key.begin());
      const uint8_t* data = IndexFindText(ifp, key);
      const auto text = [](const uint8_t* bytes) { return std::string_view(reinterpret_cast<const char*>(bytes), 8); };
      // Entries whose 8-byte key matches the short name are walked from the first hit. Only the
      // entry whose data is this address's link is deleted, because several addresses can share a
      // short name.
      for (; data && StrNCmpWild(text(IndexDataToKey(data)), text(key.data()), 8) == 0; data = IndexNext(ifp)) {
        if (qv::LoadU32({data, 4}, 0) == link) {
          IndexDeleteCurrent(ifp);
          break;
        }
      }
    } catch (...) {
      iclose(ifp);
      throw;
    }
    iclose(ifp);
  }
  // List references are stored by record number, not by link.
  CSqlCursor("AdressListenVerweise").DeleteWhere("AdressNummer = ?", qv::DbParams{int64_t{LinkRecord(link)}});
  return true;
}

bool COrbAdresse::RebuildAddressIndexes(CDBase& base) {
  // Temporary indexes are made for catalogue entries 4 and 20; false means they could not be made.
  TempIndexSet indexes({4, 20});
  if (!indexes) return false;
  const int shortNames = indexes.Handle(4), words = indexes.Handle(20);
  orbLopen(0, {kFile});
  // The guard releases the address file on every way out, including exceptions.
  LogicalFileGuard addresses(kFile);
  std::array<uint8_t, kLength> record{};
  RecordLink link = 0;
  // Addresses with an empty short name get word keys only.
  for (base.StartScan(kFile, link); base.NextRecord(record, link) == 0;) {
    if (const std::string shortName = Get(record, kShortName); !shortName.empty())
      InsertTextKey(shortNames, shortName, link);
    AddWordKeys(words, record, link);
  }
  base.EndScan();
  // The result reports whether both temporary indexes replaced the real ones.
  return indexes.InstallAll();
}
