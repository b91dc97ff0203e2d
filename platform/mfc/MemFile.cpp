/*
 * Keeps a memory file as a byte vector and a position. Read and Write move the position, Write and
 * SetLength grow the vector through Resize, and Seek checks a new position before taking it.
 * Allocation failures come out as memory exceptions.
 */
#include "platform/mfc/MemFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/mfc/Exception.h"

namespace {

constexpr LONG kNegativeSeek = 131;  // ERROR_NEGATIVE_SEEK

}  // namespace

void CMemFile::Resize(ULONGLONG length) {
  if (length > data_.max_size()) AfxThrowMemoryException();
  try {
    if (length > data_.capacity()) {
      // Rounds up to whole grow steps and at least doubles the capacity: with steps of 1024 and
      // capacity 0, a length of 1500 reserves 2048.
      const ULONGLONG steps = (length + growBytes_ - 1) / growBytes_;
      data_.reserve(std::max<size_t>(steps * growBytes_, 2 * data_.capacity()));
    }
    data_.resize(length);
  } catch (const std::length_error&) {
    AfxThrowMemoryException();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

void CMemFile::Close() {
  data_ = {};
  position_ = 0;
}

UINT CMemFile::Read(void* buffer, UINT count) {
  // A position at or past the end reads nothing instead of underflowing the remaining count.
  if (position_ >= data_.size()) return 0;
  const auto read = static_cast<UINT>(std::min<ULONGLONG>(count, data_.size() - position_));
  std::memcpy(buffer, data_.data() + position_, read);
  position_ += read;
  return read;
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  const ULONGLONG end = position_ + count;
  if (end > data_.size()) Resize(end);
  std::memcpy(data_.data() + position_, buffer, count);
  position_ = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  const LONGLONG base = from == begin     ? 0
                        : from == current ? static_cast<LONGLONG>(position_)
                        : from == end     ? static_cast<LONGLONG>(data_.size())
                                          : -1;
  // Rejects an unknown origin, a result before 0 and a sum past LLONG_MAX; for example, from
  // current at 10, an offset of -11 throws.
  if (base < 0 || offset < -base || offset > LLONG_MAX - base)
    AfxThrowFileException(CFileException::badSeek, kNegativeSeek);
  position_ = static_cast<ULONGLONG>(base + offset);
  return position_;
}

void CMemFile::SetLength(ULONGLONG length) {
  Resize(length);
  // Shrinking pulls the position back within the new length.
  position_ = std::min(position_, length);
}

BOOL CMemFile::GetStatus(CFileStatus& status) const {
  status = CFileStatus{};
  status.m_size = data_.size();
  return TRUE;
}

std::vector<BYTE> CSharedFile::Detach() {
  position_ = 0;
  return std::exchange(data_, {});
}

void CSharedFile::SetHandle(std::vector<BYTE> block) {
  data_ = std::move(block);
  position_ = 0;
}
