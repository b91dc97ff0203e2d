/*
 * Reads a keyed object file. Open or Attach checks the 28-byte file header and loads the index,
 * which maps names to xObStub entries. Lookup then has the stub read its object block on first use
 * and keeps the object there. An empty file gets a fresh header with the index offset 28 and no
 * entries. The index map owns its stubs, and ClearIndex deletes them when Attach fails and in
 * Close. Close also aborts and deletes the file, but only when Open made it. All stubs share one
 * file position, so Lookup holds the mutex while a stub seeks and reads.
 */
#include "forms/ObArchive.h"

#include <array>

#include "base/ByteOrder.h"
#include "base/ResourceDll.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/mfc/WinApp.h"
#include "platform/system/Path.h"
#include "platform/win32/MessageBox.h"

IMPLEMENT_SERIAL(xObStub, CObject, 1)

namespace {

// Buffer size of every CArchive opened on the file.
constexpr UINT kStreamBuffer = 4096;

// Shows the message with the file path and the application's name; the name is left empty when
// there is no application object or it has no name.
void ReportDamaged(const CString& path) {
  const CWinApp* app = AfxGetApp();
  const CString appName = app && app->m_pszAppName ? app->m_pszAppName : "";
  CString text;
  text.Format(
      "Die Datei '%s' ist defekt (vermutlich die falsche Version).\nBitte pr\xFC"
      "fen Sie, ob '%s' korrekt installiert wurde.",
      path.GetString(), appName.GetString());
  ::MessageBox(nullptr, text, nullptr, MB_OK);
}

}  // namespace

// The array is value-initialised, so the tag fills bytes 2 to 9 without its terminator and bytes
// 10 and 11 stay zero. ArchiveHeader(28, 0), for example, describes an empty archive whose index
// would start right after the header.
std::array<BYTE, kArchiveHeaderLength> ArchiveHeader(int32_t indexOffset, int32_t entryCount) {
  std::array<BYTE, kArchiveHeaderLength> header{};
  qv::StoreU16(header, 0, kArchiveMagic);
  std::copy_n("FILEHEAD", 8, header.begin() + 2);
  qv::StoreI32(header, 12, kArchiveVersion);
  qv::StoreI32(header, 16, kArchiveHeaderLength);
  qv::StoreI32(header, 20, indexOffset);
  qv::StoreI32(header, 24, entryCount);
  return header;
}

// Seven tag characters fill bytes 2 to 8, and bytes 9 to 11 stay zero.
std::array<BYTE, kObjectHeaderLength> ObjectHeader() {
  std::array<BYTE, kObjectHeaderLength> header{};
  qv::StoreU16(header, 0, kArchiveMagic);
  std::copy_n("OBJHEAD", 7, header.begin() + 2);
  return header;
}

xObStub::~xObStub() = default;

// Only the block offset is stored, so the index never carries the objects themselves.
void xObStub::Serialize(CArchive& archive) {
  if (archive.IsStoring())
    archive << offset_;
  else
    archive >> offset_;
}

// A stub whose object is already read returns 0 at once, so each block is read at most once. The
// object header is checked only for its magic. m_pContext hands the text library to the object's
// Serialize. A CArchiveException from ReadObject is not caught here.
int xObStub::Load(CFile& file, const CZANTextLibrary* texts) {
  if (object_) return 0;
  try {
    file.Seek(offset_, CFile::begin);
    CArchive archive(&file, CArchive::load, kStreamBuffer);
    archive.m_pContext = const_cast<CZANTextLibrary*>(texts);
    BYTE header[kObjectHeaderLength];
    if (archive.Read(header, sizeof header) != sizeof header) return -1;
    if (qv::LoadU16(header, 0) != kArchiveMagic) return -1;
    // A null class lets ReadObject accept any serialisable class stored in the block.
    object_.reset(archive.ReadObject(nullptr));
    return 0;
  } catch (CFileException* e) {
    e->Delete();
    return -1;
  }
}

CObArchive::CObArchive() = default;

CObArchive::~CObArchive() { Close(); }

// If any step fails, the unique_ptr destroys the CFile, so a failed Open leaves nothing open.
int CObArchive::Open(LPCTSTR path, UINT openFlags, bool withTexts) {
  auto file = std::make_unique<CFile>();
  if (!file->Open(path, openFlags)) return -1;
  if (withTexts) {
    const qv::PathParts parts = qv::SplitPath(path);
    // The library sits beside the file under the same name, e.g. drive, folder and "forms" give
    // "forms.zal".
    const std::string library = parts.drive + parts.folder + parts.name + ".zal";
    const std::optional<std::string> found = LoadResourceDll(library);
    // When LoadResourceDll finds nothing, an empty library stands for "no texts".
    texts_ = std::make_unique<CZANTextLibrary>(found ? CZANTextLibrary::Load(*found) : CZANTextLibrary{});
  }
  if (Attach(file.get()) != 0) {
    texts_.reset();
    return -1;
  }
  // Ownership passes to ownsFile_ only after Attach succeeded, so Close deletes just files made
  // here.
  file.release();
  ownsFile_ = true;
  return 0;
}

// The file is used but not owned. On any failure, the partly filled index is cleared and the file
// forgotten, so the archive is left closed.
int CObArchive::Attach(CFile* file) {
  file_ = file;
  try {
    file_->SeekToBegin();
    if (file_->GetLength() == 0) {
      const auto header = ArchiveHeader(kArchiveHeaderLength, 0);
      file_->Write(header.data(), static_cast<UINT>(header.size()));
      file_->Flush();
      return 0;
    }
    // ReadIndex has already shown its message when it answers -1.
    if (ReadIndex() == 0) return 0;
  } catch (CFileException* e) {
    e->Delete();
  }
  ClearIndex();
  file_ = nullptr;
  return -1;
}

int CObArchive::ReadIndex() {
  try {
    BYTE header[kArchiveHeaderLength];
    // A short read is turned into an archive exception so it ends at the same damage report as a
    // bad magic.
    if (file_->Read(header, sizeof header) != sizeof header) AfxThrowArchiveException(CArchiveException::endOfFile);
    // Only the magic and the version are checked; the stored header length and entry count are not
    // used.
    if (qv::LoadU16(header, 0) != kArchiveMagic || qv::LoadI32(header, 12) != kArchiveVersion)
      throw CObArchiveException();
    file_->Seek(qv::LoadI32(header, 20), CFile::begin);
    CArchive archive(file_, CArchive::load, kStreamBuffer);
    // Entry by entry, each a stub of its own, so no two names share (and free) one stub.
    for (DWORD count = archive.ReadCount(); count > 0; --count) {
      CString name;
      archive >> name;
      std::unique_ptr<CObject> stub(archive.ReadNewObject(RUNTIME_CLASS(xObStub)));
      CObject* previous = nullptr;
      // A repeated name keeps the later stub and deletes the earlier one, so each stub has exactly
      // one owner in the map.
      if (index_.Lookup(name, previous)) delete previous;
      index_.SetAt(name, stub.release());
    }
    return 0;
  } catch (CObArchiveException&) {
  } catch (CArchiveException* e) {
    e->Delete();
  }
  // Reached after either caught exception; a CFileException passes on to Attach's handler instead.
  ReportDamaged(file_->GetFilePath());
  return -1;
}

void CObArchive::ClearIndex() {
  CString name;
  CObject* stub;
  for (POSITION pos = index_.GetStartPosition(); pos;) {
    index_.GetNextAssoc(pos, name, stub);
    delete stub;
  }
  index_.RemoveAll();
}

// A second call finds an empty index and no file and does nothing more; the destructor relies on
// this.
void CObArchive::Close() {
  ClearIndex();
  if (ownsFile_) {
    // Abort closes the file while ignoring close errors, so Close does not throw.
    file_->Abort();
    delete file_;
  }
  file_ = nullptr;
  ownsFile_ = false;
  texts_.reset();
}

CString CObArchive::GetFileName() const { return file_ ? file_->GetFilePath() : CString(); }

// The names come in the map's iteration order.
std::vector<CString> CObArchive::GetNames() const {
  std::vector<CString> names;
  CString name;
  CObject* stub;
  for (POSITION pos = index_.GetStartPosition(); pos;) {
    index_.GetNextAssoc(pos, name, stub);
    names.push_back(name);
  }
  return names;
}

CObject* CObArchive::Lookup(LPCTSTR name) {
  CObject* entry = nullptr;
  // The map lookup runs before the lock is taken; only the stub's seek and read are serialised.
  if (!file_ || !index_.Lookup(name, entry)) return nullptr;
  CSingleLock hold(&lock_, TRUE);
  auto* stub = static_cast<xObStub*>(entry);
  if (stub->Load(*file_, texts_.get()) != 0) return nullptr;
  return stub->GetObject();
}
