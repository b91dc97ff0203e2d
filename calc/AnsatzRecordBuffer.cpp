/*
 * Builds the overview table's rows. Fill hands each stored calculation of an order, once loaded,
 * with its stored header to AddAnsatz, which emits one row per cost-bearer entry that holds a
 * share. ReadRecord only records which row to show, and GetFieldValue then maps the five field ids
 * onto that row's members.
 */
#include "calc/AnsatzRecordBuffer.h"

#include <span>
#include <string>

#include "base/ByteOrder.h"
#include "calc/KoInfo.h"
#include "engine/AnsatzKopf.h"
#include "engine/Kostentraeger.h"
#include "engine/RechAnsatz.h"
#include "platform/mfc/Exception.h"

namespace {

constexpr int kKatalogKind = 4;
constexpr size_t kKatalogLength = 8;
constexpr size_t kHeadSize = 2;
constexpr size_t kEntrySize = 8;
constexpr size_t kPerBlock = 50;

}  // namespace

CString FormatAusgabe(const uint8_t* kopf) {
  const std::span<const uint8_t> bytes(kopf, kopf::kSize);
  const int16_t kind = qv::LoadI16(bytes, kopf::kOrdinanceKind);
  // A kind from another program's table may lie beyond ours: show its number.
  const OrdinanceKind* known = FindOrdinanceKind(kind);
  const CString name = known ? CString(known->name) : CString(std::to_string(kind).c_str());
  CString detail;
  if (kind == kKatalogKind) {
    const char* katalog = reinterpret_cast<const char*>(kopf + kopf::kKatalog);
    size_t length = 0;
    while (length < kKatalogLength && katalog[length] != '\0') ++length;
    detail = CString(std::string(katalog, length).c_str());
  } else {
    detail = CDatum(qv::LoadU16(bytes, kopf::kOrdinanceDate)).FormatPattern("%m2.%j2");
  }
  return name + ", " + detail;
}

void CAnsatzRecordBuffer::Fill(int32_t auftragId) {
  ForEachAnsatzOfOrder(auftragId, [&](int32_t auftrag, int32_t nummer, const uint8_t* kopf) {
    CRechAnsatz ansatz;
    ansatz.Load(auftrag, nummer);
    AddAnsatz(ansatz, kopf);
    return false;
  });
  Reset();
}

void CAnsatzRecordBuffer::AddAnsatz(const CRechAnsatz& ansatz, const uint8_t* kopf) {
  CAnsatzRecord line;
  line.nummer = ansatz.GetNummer();
  line.ausgabe = FormatAusgabe(kopf);
  line.name = ansatz.GetName();
  line.gespeichert = CDatum(qv::LoadU16(std::span<const uint8_t>(kopf, kopf::kSize), kopf::kGespeichert));
  bool anyBearer = false;
  for (int32_t serial = ansatz.FindNextBlock(kKostentraegerBlockType, 1); serial != -1;
       serial = ansatz.FindNextBlock(kKostentraegerBlockType, serial + 1)) {
    const std::span<const uint8_t> block(ansatz.GetBlock(kKostentraegerBlockType, serial, nullptr, 0),
                                         kHeadSize + kPerBlock * kEntrySize);
    for (size_t e = 0; e < kPerBlock; ++e) {
      const size_t at = kHeadSize + e * kEntrySize;
      const int32_t adresse = qv::LoadI32(block, at);
      // Entries with no address or a zero second word are skipped. An address that is not among
      // the order's bearers is shown as 0.
      if (adresse == 0 || qv::LoadI32(block, at + 4) == 0) continue;
      line.adresse = kostentraeger_.Contains(adresse) ? adresse : 0;
      records_.push_back(line);
      anyBearer = true;
    }
  }
  // A calculation without any used entry still gets rows: one per bearer of the order, or a single
  // row with address 0 when the order has none.
  if (anyBearer) return;
  if (kostentraeger_.GetAdressen().empty()) {
    line.adresse = 0;
    records_.push_back(line);
    return;
  }
  for (const int32_t adresse : kostentraeger_.GetAdressen()) {
    line.adresse = adresse;
    records_.push_back(line);
  }
}

int CAnsatzRecordBuffer::ReadRecord(int32_t record) {
  if (record < 0 || static_cast<size_t>(record) >= records_.size()) return -1;
  current_ = record;
  return 0;
}

int CAnsatzRecordBuffer::GetFieldValue(int32_t fieldId, CFeldInhalt& value) {
  // Reading a field before a valid ReadRecord throws, since current_ starts at -1 and ReadRecord
  // refuses indexes outside the rows.
  if (current_ < 0 || static_cast<size_t>(current_) >= records_.size()) AfxThrowInvalidArgException();
  const CAnsatzRecord& line = records_[static_cast<size_t>(current_)];
  switch (fieldId) {
    case kFieldNummer:
      value.SetLong(line.nummer);
      return 0;
    case kFieldName:
      value.SetText(line.name);
      return 0;
    case kFieldAdresse:
      value.SetKey(line.adresse);
      return 0;
    case kFieldAusgabe:
      value.SetText(line.ausgabe);
      return 0;
    case kFieldGespeichert:
      value.SetDatum(line.gespeichert);
      return 0;
    default:
      return -1;
  }
}
