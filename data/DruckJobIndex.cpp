/*
 * Maintains the print-job index, number 16 past kIndexBase. Open gets its handle through CDBase,
 * so a missing file is regenerated first. Key builds a fixed 12-byte key from fields of the job
 * record, and Add stores that key with the job's link while the index is locked.
 */
#include "data/DruckJobIndex.h"

#include <array>

#include "base/ByteOrder.h"
#include "data/DBase.h"
#include "data/IndexFile.h"
#include "data/LogicalFile.h"
#include "platform/runtime/Format.h"

namespace {
constexpr size_t kKeyLength = 12;
}

// The temporary CDBase only opens this index; its handle is kept, and Close releases it.
void DruckJobIndex::Open() { m_handle = CDBase().OpenIndexFile(kIndexBase + 16); }

void DruckJobIndex::Close() {
  if (m_handle != 0) iclose(m_handle);
  m_handle = 0;
}

std::string DruckJobIndex::Key(std::span<const uint8_t> job) {
  // A value of 5 at offset 2 and 0x1a at offset 358 give "005-0000001a", exactly 12 characters.
  // resize pads shorter text with NUL bytes and cuts longer text.
  std::string key = qv::Format("%03d-%08x", qv::LoadI16(job, 2), qv::LoadU32(job, 358));
  key.resize(kKeyLength);
  return key;
}

void DruckJobIndex::Add(std::span<const uint8_t> job, RecordLink link) {
  const std::string text = Key(job);
  std::array<uint8_t, kKeyLength> key{};
  std::copy(text.begin(), text.end(), key.begin());
  std::array<uint8_t, 4> data{};
  // The record link is the entry's 4-byte data.
  qv::StoreU32(data, 0, link);
  IndexLockScope lock(m_handle);
  IndexFindPattern(m_handle, key);
  IndexInsertKey(m_handle, key, data);
}
