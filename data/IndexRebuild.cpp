// The rebuilds of CDBase::Regenerate: each scans a record file, repairs and logs the
// defects the new indexes cannot hold, and installs the indexes it built.

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <set>

#include "base/ByteOrder.h"
#include "base/DateFunctions.h"
#include "base/StringFunctions.h"
#include "platform/mfc/Exception.h"
#include "data/DBase.h"
#include "data/DruckJobIndex.h"
#include "data/IndexFile.h"
#include "data/LogicalFile.h"
#include "data/Memo.h"
#include "data/RechnungsWerte.h"
#include "data/TempIndexSet.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"

using namespace qv::literals;

namespace {

CString FieldText(std::span<const uint8_t> record, size_t offset, size_t width) {
  return FieldToString(reinterpret_cast<const char*>(record.data() + offset), width);
}

// StoreText zero-fills all width bytes before copying. So a shorter new text leaves no tail of the
// old one, and a longer one is cut at width.
void StoreText(std::span<uint8_t> record, size_t offset, size_t width, std::string_view text) {
  std::memset(record.data() + offset, 0, width);
  std::memcpy(record.data() + offset, text.data(), std::min(width, text.size()));
}

// Builds a key of exactly the index's key length. Longer text is cut and shorter text is padded
// with zero bytes, so "AB" in a 5-byte index becomes A, B, 0, 0, 0.
std::vector<uint8_t> PaddedKey(int ifp, std::string_view text) {
  std::vector<uint8_t> key(static_cast<size_t>(IndexKeyLength(ifp)), 0);
  std::copy_n(text.begin(), std::min(text.size(), key.size()), key.begin());
  return key;
}

bool HasTextKey(int ifp, std::string_view text) {
  auto key = PaddedKey(ifp, text);
  return IndexFindText(ifp, key) != nullptr;
}

// Pads raw bytes the same way as PaddedKey, but looks them up with IndexFind instead of
// IndexFindText.
bool HasKey(int ifp, std::span<const uint8_t> bytes) {
  std::vector<uint8_t> key(static_cast<size_t>(IndexKeyLength(ifp)), 0);
  std::copy_n(bytes.begin(), std::min(bytes.size(), key.size()), key.begin());
  return IndexFind(ifp, key) != nullptr;
}

// Stores the most significant byte first, so byte-wise key order matches numeric order: 0x00030007
// becomes 00 03 00 07.
std::array<uint8_t, 4> BigEndian(uint32_t value) {
  std::array<uint8_t, 4> key{};
  qv::StoreBigU32(key, 0, value);
  return key;
}

// True for any byte below 32. The cast stops bytes of 128 and above, which a signed char sees as
// negative, from counting.
bool HasControlCharacter(const CString& text) {
  const std::string_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
  return std::any_of(view.begin(), view.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

}  // namespace

// Builds auftrag.idx (1), auftrag.ida (18) and auftrag.idl (13) from auftrag.rnd in one pass.
// Duplicates are judged against the ida index as it grows. So the first record with a number keeps
// it, and each later one is renamed.
bool CDBase::RebuildOrders() {
  TempIndexSet indexes({1, 18, 13});
  // If any temporary index could not be made, nothing is scanned and the rebuild reports failure.
  if (!indexes) return false;
  const int idx = indexes.Handle(1), ida = indexes.Handle(18), idl = indexes.Handle(13);
  orbLopen(0, {1, 4});
  // The guards give back the uses that orbLopen took when the function leaves, including through
  // an exception.
  LogicalFileGuard orders(1), kinds(4);
  std::array<uint8_t, 342> record{};
  RecordLink link = 0;
  for (StartScan(1, link); NextRecord(record, link) == 0;) {
    CString number = FieldText(record, 4, 40);
    CString defect;
    // The checks run in this order, and only the first match is logged.
    if (HasTextKey(ida, number))
      defect = qv::Format("Auftrag %s mehrfach vorhanden;", number);
    else if (number.IsEmpty())
      defect = "Auftragsnummer leer;";
    else if (HasControlCharacter(number))
      defect = "Control-Zeichen in der Auftragsnummer;";
    if (!defect.IsEmpty()) {
      GenIdxLog("Fehler in Link %08lx: ", link);
      GenIdxLogText(defect);
      // The new number is "$$" followed by the link in eight hex digits: link 0x0001002a gives
      // "$$0001002a". It is written back before indexing so that the file and the indexes agree.
      number = qv::Format("$$%08lx", link);
      StoreText(record, 4, 40, number);
      GenIdxLog("Nummer geändert in: %s\n"_cp, number);
      RecordWrite(record, link);
    }
    InsertTextKey(ida, number, link);
    // Only records with zero in the 16-bit field at 268 enter auftrag.idx. Every record enters the
    // ida and idl indexes.
    if (qv::LoadI16(record, 268) == 0) InsertTextKey(idx, number, link);
    // The idl key is the 16-byte field at 104 and is inserted without a duplicate check.
    InsertTextKey(idl, FieldText(record, 104, 16), link);
  }
  EndScan();
  return indexes.InstallAll();
}

// Builds gemark.idx (2) from the 32-byte name at 4 and gemark.ids (3) from the 8-byte key at 100,
// reading gemark.rnd. An empty or repeated name is replaced by "$$" and the link in hex. A
// repeated key is only logged, and that record stays out of the key index, so the first holder
// keeps the key.
bool CDBase::RebuildDistricts() {
  TempIndexSet indexes({2, 3});
  if (!indexes) return false;
  const int names = indexes.Handle(2), keys = indexes.Handle(3);
  orbLopen(0, {3});
  LogicalFileGuard districts(3);
  std::array<uint8_t, 128> record{};
  RecordLink link = 0;
  for (StartScan(3, link); NextRecord(record, link) == 0;) {
    CString name = FieldText(record, 4, 32);
    if (name.IsEmpty() || HasTextKey(names, name)) {
      GenIdxLog("Fehler in Link %08lx: ", link);
      GenIdxLog("Gemarkung %s mehrfach vorhanden; ", name);
      name = qv::Format("$$%08lx", link);
      StoreText(record, 4, 32, name);
      GenIdxLog("Name geändert in %s\n"_cp, name);
      RecordWrite(record, link);
    }
    InsertTextKey(names, name, link);
    const std::span<const uint8_t> key{record.data() + 100, 8};
    // An empty key is not indexed at all; the name was already inserted above.
    if (FieldText(record, 100, 8).IsEmpty()) continue;
    if (HasKey(keys, key)) {
      GenIdxLog("Fehler in Gemarkung: %s: ", name);
      GenIdxLog("Gemarkungsschlüssel %s mehrfach vorhanden; "_cp, FieldText(record, 100, 8));
      continue;
    }
    InsertKey(keys, key, link);
  }
  EndScan();
  return indexes.InstallAll();
}

// Builds kbz.id2 (6), keyed by group and number, and kbz.id1 (5), keyed by one group byte and the
// 4-byte short name; these are the layouts KbzSearch looks up. Records with a bad group or number,
// and repeats of a group and number, are deleted from kbz.rnd. A repeated short name is renamed
// instead.
bool CDBase::RebuildKbz() {
  TempIndexSet indexes({5, 6});
  if (!indexes) return false;
  const int byName = indexes.Handle(5), byNumber = indexes.Handle(6);
  orbLopen(0, {12});
  LogicalFileGuard designations(12);
  std::array<uint8_t, 72> record{};
  RecordLink link = 0;
  for (StartScan(12, link); NextRecord(record, link) == 0;) {
    const int16_t group = qv::LoadI16(record, 2);
    const int16_t number = qv::LoadI16(record, 8);
    // number is read signed, so only values above 255 fail here. A group of 0 is what the Kbz
    // cache treats as an empty slot.
    if (group == 0 || number > 255) {
      GenIdxLog("Fehler in Link %08lx: ", link);
      GenIdxLog("falsche Gruppennummer 0 oder Nummer zu groß:  Eintrag gelöscht\n"_cp);
      RecordDelete(link);
      continue;
    }
    // Example: group 3 and number 7 give 0x00030007, stored as 00 03 00 07.
    const auto numberKey = BigEndian(static_cast<uint32_t>(group) << 16 | static_cast<uint16_t>(number));
    if (HasKey(byNumber, numberKey)) {
      GenIdxLog("Fehler in Link %08lx: ", link);
      GenIdxLog("Gruppe %d:  Nr. %d mehrfach vorhanden; gelöscht.\n"_cp, group, number);
      RecordDelete(link);
      continue;
    }
    // A lambda rather than a value, so the call after a rename reads the new short name from the
    // record.
    const auto nameKey = [&] {
      std::string key(1, static_cast<char>(group & 0xFF));
      key += std::string(FieldText(record, 4, 4));
      return key;
    };
    if (HasTextKey(byName, nameKey())) {
      GenIdxLog("Fehler in Link %08lx: ", link);
      GenIdxLog("Gruppe %d:  Kurzbez %s mehrfach vorhanden\n", group, FieldText(record, 4, 4));
      // The new name is the low 16 bits of the link in four hex digits: link 0x000c01a5 gives
      // "01a5".
      const CString renamed = qv::Format("%04x", link & 0xFFFF);
      StoreText(record, 4, 4, renamed);
      GenIdxLog("Name geändert in: %s\n"_cp, renamed);
      RecordWrite(record, link);
    }
    // Both keys go in only for records that passed the checks, after any rename has been written.
    InsertKey(byNumber, numberKey, link);
    InsertTextKey(byName, nameKey(), link);
  }
  EndScan();
  return indexes.InstallAll();
}

// Builds rechfibu.idx (7) from the 32-bit number at 2, rechfibu.idz (12) from the 16-byte text at
// 1050 and rechfibu.idb (10) for booked entries, all from rechfibu.rnd. It then rebuilds the
// invoice values.
bool CDBase::RebuildBookkeeping() {
  TempIndexSet indexes({7, 10, 12});
  if (!indexes) return false;
  const int byNumber = indexes.Handle(7), booked = indexes.Handle(10), byText = indexes.Handle(12);
  {
    // The inner block ends the guards' lifetimes, so files 1 and 17 are given back before the
    // indexes are installed and the invoice values are rebuilt.
    orbLopen(0, {1, 17});
    LogicalFileGuard orders(1), entries(17);
    std::array<uint8_t, RechnungsWerte::kLength> record{};
    RechnungsWerte(record).Clear();
    RecordLink link = 0;
    for (StartScan(17, link); NextRecord(record, link) == 0;) {
      const auto numberKey = BigEndian(qv::LoadU32(record, 2));
      InsertKey(byNumber, numberKey, link);
      // Entries with an empty text stay out of the text index.
      if (!FieldText(record, 1050, 16).IsEmpty()) {
        std::array<uint8_t, 16> textKey{};
        std::copy_n(record.begin() + 1050, 16, textKey.begin());
        IndexFindPattern(byText, textKey);
        // Here the link is passed as its four raw in-memory bytes.
        IndexInsertKey(byText, textKey, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&link), 4));
      }
      const uint16_t flags = qv::LoadU16(record, 120);
      // An entry counts as booked when bit 0 or 1 of the flags at 120 is set, or when bit 2 is set
      // and the 64-bit value at 88 is nonzero. Flags 4 with 0 at 88 stays out; flags 4 with 500
      // goes in.
      if ((flags & 3) != 0 || ((flags & 4) != 0 && qv::LoadI64(record, 88) != 0)) InsertKey(booked, numberKey, link);
    }
    EndScan();
  }
  // The invoice values are rebuilt only if the install succeeded, because && stops at the first
  // false.
  return indexes.InstallAll() && RebuildInvoiceValues();
}

// The invoice values of the office's other edition lie in the current folder and are
// opened straight into slot 18, so their links carry file 18.
bool CDBase::RebuildInvoiceValues() {
  struct stat info {};
  // A missing file means there is nothing to rebuild, which counts as success.
  if (stat("rechwert.rnd", &info) != 0) return true;
  TempIndexSet indexes({9});
  if (!indexes) return false;
  const int values = indexes.Handle(9);
  RecordFileOpen("rechwert.rnd", 18, 0);
  // Slot 18 was opened directly, not through orbLopen. So it is closed by hand on both the normal
  // and the exception path.
  try {
    std::array<uint8_t, 32> record{};
    RecordLink link = 0;
    // The key is the 8 bytes at offset 2, taken as they are, without trimming.
    for (StartScan(18, link, "Rechnungswerte (BERLIN)"); NextRecord(record, link) == 0;)
      InsertTextKey(values, std::string_view(reinterpret_cast<const char*>(record.data() + 2), 8), link);
    EndScan();
  } catch (...) {
    RecordFileClose(18);
    throw;
  }
  RecordFileClose(18);
  return indexes.InstallAll();
}

// Builds abm.idx (11) from bemerk.rnd. Each remark whose memo text starts with "$at$" gets a key
// made from the date and time written after that marker. The key points to the link stored at
// offset 8 of the remark, not to the remark itself.
bool CDBase::RebuildAppointments() {
  TempIndexSet indexes({11});
  if (!indexes) return false;
  const int appointments = indexes.Handle(11);
  orbLopen(0, {8});
  LogicalFileGuard remarks(8);
  std::array<uint8_t, 16> record{};
  RecordLink link = 0;
  for (StartScan(8, link); NextRecord(record, link) == 0;) {
    const CString text = CMemo(qv::LoadU32(record, 4)).GetText();
    // At least 12 characters are needed so that the 8-character date at 4 exists.
    if (text.Left(4) != "$at$" || text.GetLength() < 12) continue;
    const uint16_t date = ParseDate(std::string_view(text).substr(4, 8));
    // "%d%*c%2d" over the characters up to the 19th: hours, a separator, minutes.
    const std::string_view time = std::string_view(text).substr(12, 7);
    int64_t hours = 0, minutes = 0;
    const qv::ScanResult hoursRead = qv::ScanInteger(time, hours, {.skipBlanks = true});
    // The hours must be followed by at least one character, the separator skipped below; otherwise
    // the remark is skipped.
    if (!hoursRead.ok || hoursRead.end >= time.size()) continue;
    std::string_view rest = time.substr(hoursRead.end + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    // Minutes take at most two digits. Without any, the remark gets no key.
    if (!qv::ScanInteger(rest.substr(0, 2), minutes).ok) continue;
    // Example: 14 hours and 30 minutes give 1430 in the low half and the date in the high half, so
    // keys sort by date and then by time.
    const uint32_t key = static_cast<uint32_t>(date) << 16 | static_cast<uint16_t>(hours * 100 + minutes);
    InsertKey(appointments, BigEndian(key), qv::LoadU32(record, 8));
  }
  EndScan();
  return indexes.InstallAll();
}

// Builds wdruck.idx (16) from wdruck.rnd. Each record and its link go to DruckJobIndex::Add,
// except the record for which LinkRecord returns 1.
bool CDBase::RebuildPrintJobs() {
  TempIndexSet indexes({16});
  if (!indexes) return false;
  orbLopen(0, {15});
  LogicalFileGuard jobs(15);
  DruckJobIndex index(indexes.Handle(16));
  std::array<uint8_t, 512> record{};
  RecordLink link = 0;
  for (StartScan(15, link); NextRecord(record, link) == 0;)
    if (LinkRecord(link) != 1) index.Add(record, link);
  EndScan();
  return indexes.InstallAll();
}

bool CDBase::RebuildReferences() {
  const bool wasOpen = m_references != 0;
  // An open relation index is closed first. If the temporary index then cannot be made, the
  // function returns false and leaves it closed.
  if (wasOpen) iclose(std::exchange(m_references, 0));
  TempIndexSet indexes({19});
  if (!indexes) return false;
  m_references = indexes.Handle(19);
  // Where a reference lies in a record: target is the offset of a 4-byte link, and value is the
  // offset of the number passed with it, read as valueWidth says.
  struct Reference {
    size_t target;
    int valueWidth;  // 0: the value 0; 16: signed 16 bits; 32: 32 bits
    size_t value;
  };
  // length is the record length, the same as in the logical file table, and the whole record is
  // read into a buffer of that size.
  struct ReferringFile {
    int32_t file;
    int32_t length;
    std::vector<Reference> references;
    bool skipZeroTarget;
  };
  // Only the adress.rnd entry (9) skips zero links. The others add a reference even when the
  // target field is 0.
  const std::vector<ReferringFile> files = {
      {13, 240, {{36, 16, 2}}, false},
      {7, 36, {{8, 16, 4}, {12, 16, 4}}, false},
      {17, 1132, {{6, 32, 2}, {1046, 32, 2}, {10, 32, 2}}, false},
      {6, 16, {{2, 32, 6}, {6, 32, 2}}, false},
      {9, 938, {{8, 0, 0}}, true},
      {8, 16, {{8, 16, 2}}, false},
      {11, 256, {{12, 0, 0}}, false},
      {1, 342, {{334, 0, 0}}, false},
  };
  try {
    for (const ReferringFile& file : files) {
      orbLopen(0, {file.file});
      LogicalFileGuard guard(file.file);
      std::vector<uint8_t> record(static_cast<size_t>(file.length));
      RecordLink link = 0;
      for (StartScan(file.file, link); NextRecord(record, link) == 0;) {
        for (const Reference& reference : file.references) {
          const RecordLink target = qv::LoadU32(record, reference.target);
          if (file.skipZeroTarget && target == 0) continue;
          // A 16-bit value is sign-extended, so -1 is passed as 0xFFFFFFFF.
          const uint32_t value = reference.valueWidth == 16   ? static_cast<uint32_t>(qv::LoadI16(record, reference.value))
                                 : reference.valueWidth == 32 ? qv::LoadU32(record, reference.value)
                                                              : 0;
          AddReference(link, target, value);
        }
      }
      EndScan();
    }
  } catch (...) {
    // The member is cleared on every exit path, so it never keeps the temporary handle after the
    // scans.
    m_references = 0;
    throw;
  }
  m_references = 0;
  const bool installed = indexes.InstallAll();
  // References() runs only when the index was open on entry and the new one was installed.
  if (wasOpen && installed) References();
  return installed;
}
