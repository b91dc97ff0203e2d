#pragma once
// CMemFile: a file in memory that grows in steps of its grow size (at least doubling, so
// that writing a large file stays linear). CSharedFile: a memory file whose block can be
// handed over whole, as the clipboard and drag data take it.

#include <vector>

#include "platform/mfc/File.h"

class CMemFile : public CFile {
 public:
  explicit CMemFile(UINT growBytes = 1024) : growBytes_(growBytes > 0 ? growBytes : 1) {}

  // Empties the file.
  void Close() override;
  void Abort() override { Close(); }
  UINT Read(void* buffer, UINT count) override;
  // Writing past the end fills the gap with zeros.
  void Write(const void* buffer, UINT count) override;
  // A position past the end is allowed; before the start throws badSeek.
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override { return position_; }
  ULONGLONG GetLength() const override { return data_.size(); }
  void SetLength(ULONGLONG length) override;
  // The size; a memory file has no modification time (0).
  BOOL GetStatus(CFileStatus& status) const override;

 protected:
  std::vector<BYTE> data_;  // the file's bytes: its length is data_.size()
  ULONGLONG position_ = 0;

 private:
  void Resize(ULONGLONG length);

  UINT growBytes_;
};

class CSharedFile : public CMemFile {
 public:
  explicit CSharedFile(UINT growBytes = 4096) : CMemFile(growBytes) {}

  // Hands the file's bytes over; the file is empty afterwards.
  std::vector<BYTE> Detach();
  // Takes a block as the file's content, positioned at its start.
  void SetHandle(std::vector<BYTE> block);
};
