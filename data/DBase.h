#pragma once
// The reference index relation.idx (who refers to which record), the opening of index
// files with the regeneration of missing ones, and the record scan the regeneration uses.

#include <cstdint>
#include <span>
#include <type_traits>

#include "base/Sortable.h"
#include "data/RecordFile.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/runtime/Format.h"

class CDBase : public CObject {
 public:
  CDBase() = default;
  ~CDBase() override;
  CDBase(const CDBase&) = delete;
  CDBase& operator=(const CDBase&) = delete;

  // The engine handle of index 256 + n; a missing file is regenerated first, and one that
  // cannot be ends the program.
  int OpenIndexFile(int32_t number);

  // True when the entry (target, referrer) was new.
  bool AddReference(RecordLink referrer, RecordLink target, uint32_t value);
  // True when the entry existed.
  bool RemoveReference(RecordLink referrer, RecordLink target);
  // One record that refers to the target, 0 when none does.
  RecordLink FindReferrer(RecordLink target);

  // Rebuilds index 256 + n (and the indexes built with it) from its record file, logging
  // and repairing defects in GENIDX.LOG; true when the index file exists afterwards.
  bool Regenerate(int32_t number);

  // The record scan: the link starts at (file, 0); NextRecord answers 0 for the next
  // record in use, 1 at the end. The text (or "Lesen der <files>") shows the progress.
  void StartScan(int32_t file, RecordLink& link, const char* text = nullptr);
  int NextRecord(std::span<uint8_t> buffer, RecordLink& link);
  void EndScan();

 private:
  int References();
  bool RebuildOrders();
  bool RebuildDistricts();
  bool RebuildKbz();
  bool RebuildBookkeeping();
  bool RebuildInvoiceValues();
  bool RebuildAppointments();
  bool RebuildPrintJobs();
  bool RebuildReferences();

  int m_references = 0;
  void* m_progress = nullptr;  // none in this program
};

// The names of the record files in messages; empty for other numbers.
CString GetRecordFileName(int32_t file, bool plural);

// One formatted line (at most 511 characters) of the regeneration log.
void GenIdxLogText(std::string_view text);
template <class... A>
void GenIdxLog(qv::FormatString<std::type_identity_t<A>...> format, const A&... args) {
  GenIdxLogText(qv::Format(format, args...));
}

// A link with a value, sorted by the value.
class CLinkData : public CObject, public CSortable {
 public:
  CLinkData(RecordLink link, int32_t value) : m_link(link), m_value(value) {}
  int Compare(const CSortable& other) const override {
    return m_value - static_cast<const CLinkData&>(other).m_value;
  }
  RecordLink m_link;
  int32_t m_value;
};

// Owns its elements.
class CLinkDataArray : public CSortableArray {
 public:
  ~CLinkDataArray() override {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete static_cast<CLinkData*>(GetAt(i));
  }
};
