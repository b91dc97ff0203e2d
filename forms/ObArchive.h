#pragma once
// A keyed object file (the form archive, ".zae"): a 28-byte header, object blocks, and an
// index from names to the file offsets of the blocks, each block and the index written by
// an archive stream of its own. Objects are read at their first lookup and kept.
//
//   header:  uint16 0x0F0F, "FILEHEAD" and two zeros, int32 version 3, int32 header length
//            28, int32 index offset, int32 entry count
//   block:   uint16 0x0F0F, "OBJHEAD" and three zeros, then one object
//   index:   a count, then per entry the name (text) and an xObStub (int32 block offset)

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ZANException.h"
#include "forms/TextLibrary.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/Sync.h"

class CFile;

inline constexpr WORD kArchiveMagic = 0x0F0F;
inline constexpr int32_t kArchiveVersion = 3;
inline constexpr int32_t kArchiveHeaderLength = 28;
inline constexpr int32_t kObjectHeaderLength = 12;

// The file header of an archive whose index lies at the offset.
std::array<BYTE, kArchiveHeaderLength> ArchiveHeader(int32_t indexOffset, int32_t entryCount);
// The header that starts each object block.
std::array<BYTE, kObjectHeaderLength> ObjectHeader();

// The header's magic or version is wrong.
class CObArchiveException : public CZANException {
 public:
  CString GetText() const override { return "CObArchiveException"; }
};

// An index entry: where the object's block lies, and the object once it was read.
class xObStub : public CObject {
  DECLARE_SERIAL(xObStub)

 public:
  xObStub() = default;
  explicit xObStub(int32_t offset) : offset_(offset) {}
  ~xObStub() override;

  void Serialize(CArchive& archive) override;
  // Reads the object at the offset unless it is read: 0, or -1 after a file error or a
  // block that does not start with the magic. Format errors of the object throw.
  int Load(CFile& file, const CZANTextLibrary* texts);

  int32_t GetOffset() const { return offset_; }
  CObject* GetObject() const { return object_.get(); }

 private:
  int32_t offset_ = 0;
  std::unique_ptr<CObject> object_;
};

class CObArchive {
 public:
  CObArchive();
  CObArchive(const CObArchive&) = delete;
  CObArchive& operator=(const CObArchive&) = delete;
  ~CObArchive();

  // Opens the file and reads its index; with texts, the text library named like the file
  // with the extension ".zal" is read as well (a missing one is no error). -1 when the
  // file cannot be opened or read (after message 404 for a damaged header or index).
  int Open(LPCTSTR path, UINT openFlags, bool withTexts);
  // Takes the file (which the archive does not own) and reads its index.
  int Attach(CFile* file);
  void Close();
  CString GetFileName() const;
  // The names of the index, in its order.
  std::vector<CString> GetNames() const;
  // The named object, read on first use; null when the name is not in the index or its
  // block cannot be read. Format errors of the object throw CArchiveException.
  CObject* Lookup(LPCTSTR name);

 private:
  int ReadIndex();
  void ClearIndex();

  CMapStringToOb index_;
  CFile* file_ = nullptr;
  bool ownsFile_ = false;
  CMutex lock_;
  std::unique_ptr<CZANTextLibrary> texts_;
};
