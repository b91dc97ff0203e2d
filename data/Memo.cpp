/*
 * Reads and frees a long text kept as a chain of 256-byte records in logical file 22. Each object
 * opens that file when it is constructed and closes it in its destructor. Walk follows the chain
 * from m_first, and GetText, GetFirstLine and Clear all build on it. m_state records how much of
 * the chain m_text already holds, so GetText reads the whole chain only once and GetFirstLine
 * reads only the first record.
 */
#include "data/Memo.h"

#include <array>
#include <set>

#include "base/ByteOrder.h"
#include "base/StringFunctions.h"
#include "data/LogicalFile.h"
#include "platform/mfc/Exception.h"

namespace {

constexpr int32_t kMemoFile = 22;
constexpr size_t kMemoLength = 256;
// RecordText takes the 256 − 8 = 248 bytes from this offset to the end of the record.
constexpr size_t kTextOffset = 8;

using MemoRecord = std::array<uint8_t, kMemoLength>;

CString RecordText(const MemoRecord& record) {
  return FieldToString(reinterpret_cast<const char*>(record.data() + kTextOffset), kMemoLength - kTextOffset);
}

}  // namespace

CMemo::CMemo(RecordLink first) : m_first(first) { orbLopen(0, {kMemoFile}); }

CMemo::~CMemo() {
  // Any CException thrown by the close is deleted here, so no exception leaves the destructor.
  try {
    lclose({kMemoFile});
  } catch (CException* e) {
    e->Delete();
  }
}

template <class F>
void CMemo::Walk(F each) {
  std::set<RecordLink> seen;
  MemoRecord record{};
  // The set of links already visited ends the loop on a cycle. For a chain A → B → A, the walk
  // stops after B.
  for (RecordLink link = m_first; link != 0 && LinkFile(link) == kMemoFile && seen.insert(link).second;) {
    // Bit 0 of the word at offset 0 marks a record in use. The next link is read before `each`
    // runs, so Clear can free the record without losing the rest of the chain.
    if (RecordRead(record, link) != 0 || (qv::LoadU16(record, 0) & 1) == 0) break;
    const RecordLink next = qv::LoadU32(record, 4);
    each(link, record);
    link = next;
  }
}

CString CMemo::GetText() {
  if (m_state < kAllRead) {
    m_text.Empty();
    Walk([&](RecordLink, const MemoRecord& record) { m_text += RecordText(record); });
    m_state = kAllRead;
  }
  return m_text;
}

CString CMemo::GetFirstLine() {
  bool more = false;
  // Only an unread text with a nonzero link is loaded. A failed read leaves the state at
  // kNothingRead, so a later call tries again.
  if (m_state == kNothingRead && m_first != 0) {
    MemoRecord record{};
    if (LinkFile(m_first) == kMemoFile && RecordRead(record, m_first) == 0 && (qv::LoadU16(record, 0) & 1)) {
      m_text = RecordText(record);
      m_state = kFirstRead;
      more = qv::LoadU32(record, 4) != 0;
    }
  }
  const int lineEnd = m_text.Find('\n');
  // For example, "Zeile eins\nZeile zwei" gives "Zeile eins ...".
  if (lineEnd >= 0) return m_text.Left(lineEnd) + " ...";
  return more ? m_text + " ..." : m_text;
}

RecordLink CMemo::Clear() {
  m_text.Empty();
  m_state = kStoring;
  Walk([](RecordLink link, const MemoRecord&) { RecordDelete(link); });
  m_first = 0;
  // The empty text counts as fully read, so a later GetText returns it without walking the chain.
  m_state = kAllRead;
  return 0;
}
