#include "data/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Fatal.h"
#include "base/MsgPipe.h"
#include "base/Terminate.h"
#include "data/FileLock.h"
#include "data/RecordFileError.h"
#include "platform/mfc/WinThread.h"
#include "platform/mfc/Wnd.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"
#include "platform/system/Path.h"
#include "platform/win32/MessageBox.h"

using namespace qv::literals;
namespace fl = qv::filelock;

namespace {

constexpr off_t kHeaderLockLength = 28;
constexpr int32_t kGrowthStep = 20;
constexpr int32_t kFreeRecordSize = 6;
// A record's access byte: its lock byte moved this far past any file's end. Every read
// of a record takes it shared and every write exclusive, for the moment of the transfer
// only, so that plain readers and writers neither refuse each other nor see half of a
// write. The lock byte itself stays the lock of a record held for update.
constexpr off_t kAccessBytes = off_t{1} << 62;

std::atomic<bool> lockingOn{true};
std::atomic<bool> checkMode{false};
std::atomic<bool> silentErrors{false};

struct RecordFileSlot {
  int fd = -1;
  bool readOnly = false;
  int32_t mode = 0;
  int16_t lengthCode = 0;
  uint32_t freeHead = 0;
  uint32_t nextRecord = 0;
  bool cached = false;
  int32_t lockedRecord = -1;
  std::string path;
};

struct RecordFileState {
  std::array<RecordFileSlot, kRecordFileSlots + 1> slots;  // 1..30
  int32_t current = 0;
  int32_t length = 0;
  int32_t lastError = 0;
};

thread_local RecordFileState state;

std::function<void(const CString&)>& ErrorHook();

void ShowInBox(const CString& text) {
  std::fprintf(stderr, "Dateisystem: %s\n", qv::Cp1252ToUtf8(text.GetString()).c_str());
  std::fflush(stderr);
  CWnd* main = AfxGetMainWnd();
  MessageBox(main ? main->GetSafeHwnd() : nullptr, text, "Dateisystem", MB_OK);
}

std::function<void(const CString&)>& ErrorHook() {
  static std::function<void(const CString&)> show = ShowInBox;
  return show;
}

// An error of the table: box and exception, or -1 in silent mode.
int Fail(int32_t code, const CString& text) {
  if (silentErrors) {
    state.lastError = code;
    return -1;
  }
  RaiseFileSystemError(code, text);
}

// A failed record write or delete: box and -1, never an exception.
int FailWrite(RecordLink link) {
  if (silentErrors)
    state.lastError = kErrorWrite;
  else
    ShowFileSystemError(kErrorWrite, FileSystemErrorText(kErrorWrite, link));
  return -1;
}

off_t RecordOffset(int32_t record, int32_t length) {
  return kRecordHeaderSize + static_cast<off_t>(record - 1) * length;
}

bool ReadExactly(int fd, std::span<uint8_t> bytes, off_t offset) {
  return pread(fd, bytes.data(), bytes.size(), offset) == static_cast<ssize_t>(bytes.size());
}

bool WriteExactly(int fd, std::span<const uint8_t> bytes, off_t offset) {
  return pwrite(fd, bytes.data(), bytes.size(), offset) == static_cast<ssize_t>(bytes.size());
}

// Holds the access byte of the record at `offset` while it lives; the wait is as short as
// another's transfer of the record.
class RecordAccess {
 public:
  RecordAccess(int fd, off_t offset, bool write) : fd_(fd), byte_(kAccessBytes + offset + 1) {
    fl::AwaitLock(fd_, byte_, 1, write);
  }
  ~RecordAccess() { fl::Unlock(fd_, byte_, 1); }
  RecordAccess(const RecordAccess&) = delete;
  RecordAccess& operator=(const RecordAccess&) = delete;

 private:
  int fd_;
  off_t byte_;
};

// Whether another holds the record's lock byte: a record read for update elsewhere.
bool HeldElsewhere(int fd, off_t offset) { return fl::HeldByAnother(fd, offset + 1, 1); }

// The transfer of a record's bytes under its access byte (when locking is on).
template <class Transfer>
bool WithAccess(int fd, off_t offset, bool write, Transfer transfer) {
  if (!lockingOn) return transfer();
  const RecordAccess access(fd, offset, write);
  return transfer();
}

// Takes a lock, running the lock wait while it is held by someone else. A lock the system
// refuses for another reason is error 0.
void LockWaiting(RecordFileSlot& slot, off_t start, off_t length, bool exclusive) {
  for (;;) {
    switch (fl::TryLock(slot.fd, start, length, exclusive, slot.readOnly)) {
      case fl::LockResult::Granted: return;
      case fl::LockResult::Held: fl::WaitForAccess("Warte auf Dateizugriff, Datei " + slot.path); break;
      case fl::LockResult::Failed:
        RaiseFileSystemError(kErrorOpen, FileSystemErrorText(kErrorOpen, errno, slot.path));
    }
  }
}

void UnlockHeader(RecordFileSlot& slot) {
  if (lockingOn) fl::Unlock(slot.fd, 0, kHeaderLockLength);
}

// Releases the record this thread holds locked in the slot.
void ReleaseRecordLock(RecordFileSlot& slot, int32_t length) {
  if (slot.lockedRecord < 0) return;
  if (lockingOn) fl::Unlock(slot.fd, RecordOffset(slot.lockedRecord, length) + 1, 1);
  slot.lockedRecord = -1;
}

// Reads header bytes 0-11, retrying a short read five times.
bool ReadHeader(RecordFileSlot& slot) {
  std::array<uint8_t, 12> header{};
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (attempt > 0) fl::Pause(100);
    if (ReadExactly(slot.fd, header, 0)) {
      slot.lengthCode = qv::LoadI16(header, 2);
      slot.freeHead = qv::LoadU32(header, 4);
      slot.nextRecord = qv::LoadU32(header, 8);
      return true;
    }
  }
  return false;
}

// The bytes past the header's records that a growth left when its writer ended before
// the header was written: at most one growth step (all of it when the records' write was
// whole). They count for nothing.
off_t GrowthLeftover(const RecordFileSlot& slot) {
  const int32_t length = RecordLengthOfCode(slot.lengthCode);
  if (length == 0 || slot.nextRecord == 0 || slot.nextRecord > 0xFFFFFF) return -1;
  struct stat info {};
  if (fstat(slot.fd, &info) != 0) return -1;
  const off_t leftover = info.st_size - RecordOffset(static_cast<int32_t>(slot.nextRecord), length);
  return leftover >= 0 && leftover <= off_t{kGrowthStep} * length ? leftover : -1;
}

// Rewrites header bytes 0-27 from the slot (bookkeeping bytes zero).
bool WriteHeader(const RecordFileSlot& slot) {
  std::array<uint8_t, kHeaderLockLength> header{};
  qv::StoreI16(header, 2, slot.lengthCode);
  qv::StoreU32(header, 4, slot.freeHead);
  qv::StoreU32(header, 8, slot.nextRecord);
  return WriteExactly(slot.fd, header, 0);
}

RecordFileSlot* OpenSlot(int32_t file) {
  if (file < 1 || file > kRecordFileSlots) return nullptr;
  RecordFileSlot& slot = state.slots[file];
  return slot.fd < 0 ? nullptr : &slot;
}

// Reads the header afresh under the header lock the caller holds; false after error 8
// was raised in silent mode (the lock is released first). Holding it exclusively, the
// caller also cuts off what an interrupted growth left.
bool RereadHeaderLocked(int32_t file, RecordFileSlot& slot, bool exclusive) {
  const off_t leftover = ReadHeader(slot) ? GrowthLeftover(slot) : -1;
  if (leftover < 0) {
    slot.cached = false;
    UnlockHeader(slot);
    Fail(kErrorBadHeader, FileSystemErrorText(kErrorBadHeader, file));
    return false;
  }
  slot.cached = true;
  state.length = RecordLengthOfCode(slot.lengthCode);
  if (exclusive && leftover > 0 && !slot.readOnly)
    (void)ftruncate(slot.fd, RecordOffset(static_cast<int32_t>(slot.nextRecord), state.length));
  return true;
}

int RepairSize(int32_t file, RecordFileSlot& slot);

}  // namespace

int32_t RecordLengthOfCode(int16_t code) {
  if (code < 0) return 0;
  const int32_t length = code < 16 ? int32_t{1} << code : code;
  return length < kFreeRecordSize ? 0 : length;
}

void SetRecordLocking(bool on) { lockingOn = on; }
bool RecordLockingOn() { return lockingOn; }
void SetRecordCheckMode(bool on) { checkMode = on; }
bool RecordCheckModeOn() { return checkMode; }
bool qv::recordfile::Silent() { return silentErrors; }
int32_t RecordFileLastError() { return state.lastError; }

CString FileSystemErrorText(int32_t code, int64_t number, std::string_view path, int32_t second) {
  const auto value = static_cast<int32_t>(number);
  switch (code) {
    case kErrorOpen: return qv::Format("OPEN-Error %d File %s", value, path);
    case kErrorIndexClose: return "Indexfile CLOSE-Error";
    case kErrorClose: return qv::Format("CLOSE-Error, File %d, Handle %d", value, second);
    case kErrorIndexRead: return qv::Format("READ-Error Indexfile, Block %d", value);
    case kErrorRead: return qv::Format("READ-Error, Link %08lx", static_cast<uint32_t>(number));
    case kErrorIndexWrite: return qv::Format("WRITE-Error Indexfile, Block %d", value);
    case kErrorWrite: return qv::Format("WRITE-Error, Link %08lx", static_cast<uint32_t>(number));
    case kErrorFileNumber: return qv::Format("falsche Filenummer: %d", value);
    case kErrorBadHeader: return qv::Format("Bad File Header, File %d", value);
    case kErrorTableFull: return qv::Format("Tabelle voll: %s", path);
    case kErrorDiskFull: return qv::Format("Platte voll: %s", path);
    default: return {};
  }
}

void ShowFileSystemError(int32_t code, const CString& text) {
  state.lastError = code;
  if (ErrorHook()) ErrorHook()(text);
}

void RaiseFileSystemError(int32_t code, const CString& text) {
  ShowFileSystemError(code, text);
  ThrowRecordFileError(code, text);
}

void SetFileSystemErrorHook(std::function<void(const CString&)> show) {
  ErrorHook() = show ? std::move(show) : ShowInBox;
}

int RecordFileOpen(std::string_view path, int32_t file, int32_t mode) {
  if (checkMode) {
    silentErrors = true;
    mode = 0;
  }
  if (file < 1 || file > kRecordFileSlots || state.slots[file].fd >= 0)
    return Fail(kErrorFileNumber, FileSystemErrorText(kErrorFileNumber, file));
  RecordFileSlot& slot = state.slots[file];
  bool readOnly = false;
  const int fd = fl::OpenExisting(path, (mode & kReadOnly) != 0, readOnly);
  if (fd < 0) return Fail(kErrorOpen, FileSystemErrorText(kErrorOpen, errno, path));
  slot = RecordFileSlot{};
  slot.fd = fd;
  slot.readOnly = readOnly;
  slot.mode = mode;
  slot.path = std::string(path);
  if (checkMode && RecordFileSelect(file) != 0) return RepairSize(file, slot);
  return 0;
}

int RecordFileSelect(int32_t file) {
  RecordFileSlot* slot = OpenSlot(file);
  if (!slot) return Fail(kErrorFileNumber, FileSystemErrorText(kErrorFileNumber, file));
  state.current = file;
  if (slot->cached) {
    state.length = RecordLengthOfCode(slot->lengthCode);
    return 0;
  }
  if (lockingOn) LockWaiting(*slot, 0, kHeaderLockLength, false);
  if (!RereadHeaderLocked(file, *slot, false)) return -1;
  UnlockHeader(*slot);
  return 0;
}

int RecordFileClose(int32_t file) {
  RecordFileSlot* slot = OpenSlot(file);
  if (!slot) return Fail(kErrorFileNumber, FileSystemErrorText(kErrorFileNumber, file));
  const int fd = slot->fd;
  *slot = RecordFileSlot{};  // closing the descriptor releases its record lock
  if (close(fd) != 0) return Fail(kErrorClose, FileSystemErrorText(kErrorClose, file, {}, fd));
  return 0;
}

int RecordRead(std::span<uint8_t> buffer, RecordLink link) {
  int32_t file = 0, record = 0;
  SplitLink(link, file, record);
  for (;;) {
    if (RecordFileSelect(file) != 0) return -1;
    RecordFileSlot& slot = state.slots[file];
    if (record == 0) return Fail(kErrorRead, FileSystemErrorText(kErrorRead, link));
    if (static_cast<uint32_t>(record) >= slot.nextRecord) {
      slot.cached = false;  // another process may have appended records
      if (RecordFileSelect(file) != 0) return -1;
    }
    if (static_cast<uint32_t>(record) == slot.nextRecord) return 1;
    if (static_cast<uint32_t>(record) > slot.nextRecord)
      return Fail(kErrorRead, FileSystemErrorText(kErrorRead, link));
    const int32_t length = state.length;
    if (buffer.size() < static_cast<size_t>(length)) return Fail(kErrorRead, FileSystemErrorText(kErrorRead, link));
    if (slot.mode & kLockRecords) {
      ReleaseRecordLock(slot, length);
      if (lockingOn) {
        const fl::LockResult result = fl::TryLock(slot.fd, RecordOffset(record, length) + 1, 1, true, slot.readOnly);
        if (result == fl::LockResult::Failed)
          return Fail(kErrorOpen, FileSystemErrorText(kErrorOpen, errno, slot.path));
        if (result == fl::LockResult::Held) {
          state.lastError = kErrorLocked;
          if (slot.mode & kNoWait) return -1;
          fl::WaitForAccess("Warte auf Dateizugriff, Datei " + slot.path);
          continue;  // start again with the header as it is after the wait
        }
        slot.lockedRecord = record;
      }
    }
    const off_t offset = RecordOffset(record, length);
    if (!WithAccess(slot.fd, offset, false, [&] { return ReadExactly(slot.fd, buffer.first(length), offset); }))
      return Fail(kErrorRead, FileSystemErrorText(kErrorRead, link));
    return 0;
  }
}

int RecordWrite(std::span<uint8_t> buffer, RecordLink link) {
  int32_t file = 0, record = 0;
  SplitLink(link, file, record);
  if (record == 0) return FailWrite(link);
  if (RecordFileSelect(file) != 0) return -1;
  RecordFileSlot& slot = state.slots[file];
  if (static_cast<uint32_t>(record) >= slot.nextRecord) {
    slot.cached = false;
    if (RecordFileSelect(file) != 0) return -1;
  }
  const int32_t length = state.length;
  if (static_cast<uint32_t>(record) >= slot.nextRecord || buffer.size() < static_cast<size_t>(length))
    return FailWrite(link);
  const off_t offset = RecordOffset(record, length);
  // A record another holds for update is theirs until they let it go.
  if (lockingOn && slot.lockedRecord != record && HeldElsewhere(slot.fd, offset)) return FailWrite(link);
  buffer[0] |= 1;
  const bool written = WithAccess(slot.fd, offset, !slot.readOnly,
                                  [&] { return WriteExactly(slot.fd, buffer.first(length), offset); });
  if (slot.mode & kLockRecords) ReleaseRecordLock(slot, length);
  return written ? 0 : FailWrite(link);
}

RecordLink RecordNew(int32_t file) {
  if (RecordFileSelect(file) != 0) return 0;
  RecordFileSlot& slot = state.slots[file];
  if (lockingOn) LockWaiting(slot, 0, kHeaderLockLength, true);
  if (!RereadHeaderLocked(file, slot, lockingOn)) return 0;
  const int32_t length = state.length;

  uint32_t record = 0;
  if (slot.freeHead != 0 && slot.freeHead < slot.nextRecord) {
    std::array<uint8_t, kFreeRecordSize> free{};
    if (ReadExactly(slot.fd, free, RecordOffset(slot.freeHead, length)) && qv::LoadU16(free, 0) == 0) {
      const uint32_t next = qv::LoadU32(free, 2);
      if (next < slot.nextRecord) {
        record = slot.freeHead;
        slot.freeHead = next;
      }
    }
  }
  const uint32_t oldNext = slot.nextRecord;
  if (record == 0) {
    // Grow by 20 records under the header lock; the first is the caller's, the rest
    // form the free list.
    std::vector<uint8_t> grown(static_cast<size_t>(kGrowthStep) * length, 0);
    for (int32_t i = 0; i < kGrowthStep; ++i) {
      const uint32_t next = i + 1 < kGrowthStep ? oldNext + i + 1 : 0;
      qv::StoreU32(std::span(grown).subspan(static_cast<size_t>(i) * length), 2, next);
    }
    const bool written = WriteExactly(slot.fd, grown, RecordOffset(oldNext, length));
    record = oldNext;
    slot.freeHead = oldNext + 1;
    slot.nextRecord = oldNext + kGrowthStep;
    if (!written) {
      const int error = errno;
      (void)ftruncate(slot.fd, RecordOffset(oldNext, length));
      slot.cached = false;
      UnlockHeader(slot);
      errno = error;
      RaiseFileSystemError(kErrorDiskFull, FileSystemErrorText(kErrorDiskFull, 0, slot.path));
    }
  }
  if (!WriteHeader(slot)) {
    if (slot.nextRecord != oldNext) (void)ftruncate(slot.fd, RecordOffset(oldNext, length));
    slot.cached = false;
    UnlockHeader(slot);
    if (Fail(kErrorWrite, FileSystemErrorText(kErrorWrite, MakeLink(file, 0))) != 0) return 0;
  }
  UnlockHeader(slot);
  return MakeLink(file, static_cast<int32_t>(record));
}

int RecordDelete(RecordLink link) {
  int32_t file = 0, record = 0;
  SplitLink(link, file, record);
  if (record == 0) return FailWrite(link);
  if (RecordFileSelect(file) != 0) return -1;
  RecordFileSlot& slot = state.slots[file];
  if (lockingOn) LockWaiting(slot, 0, kHeaderLockLength, true);
  if (!RereadHeaderLocked(file, slot, lockingOn)) return -1;
  const int32_t length = state.length;
  const off_t offset = RecordOffset(record, length);
  const auto refuse = [&] {
    UnlockHeader(slot);
    return FailWrite(link);
  };
  if (static_cast<uint32_t>(record) >= slot.nextRecord ||
      (lockingOn && slot.lockedRecord != record && HeldElsewhere(slot.fd, offset)))
    return refuse();
  // A record that is free already would make the free list run in a circle.
  const bool freed = WithAccess(slot.fd, offset, !slot.readOnly, [&] {
    std::array<uint8_t, kFreeRecordSize> free{};
    if (!ReadExactly(slot.fd, std::span(free).first(2), offset) || (qv::LoadU16(free, 0) & 1) == 0) return false;
    qv::StoreU16(free, 0, 0);
    qv::StoreU32(free, 2, slot.freeHead);
    return WriteExactly(slot.fd, free, offset);
  });
  if (!freed) return refuse();
  const uint32_t oldHead = slot.freeHead;
  slot.freeHead = static_cast<uint32_t>(record);
  if (!WriteHeader(slot)) {
    slot.freeHead = oldHead;
    slot.cached = false;
    return refuse();
  }
  UnlockHeader(slot);
  if (slot.mode & kLockRecords) ReleaseRecordLock(slot, length);
  return 0;
}

int RecordUnlock(int32_t record) {
  RecordFileSlot* slot = OpenSlot(state.current);
  if (!slot || slot->lockedRecord < 0 || slot->lockedRecord != record) return 0;
  ReleaseRecordLock(*slot, RecordLengthOfCode(slot->lengthCode));
  return 1;
}

int32_t RecordFileLength(int32_t file) {
  if (RecordFileSelect(file) != 0) return 0;
  return state.length;
}

int32_t RecordFileRecordCount(int32_t file) {
  if (RecordFileSelect(file) != 0) return 0;
  return static_cast<int32_t>(state.slots[file].nextRecord) - 1;
}

void RecordFileCreate(int32_t kind, std::string_view path, int32_t length, int32_t dataLength, int32_t blockSize) {
  std::array<uint8_t, kRecordHeaderSize> header{};
  if (kind == 0) {
    int16_t code = static_cast<int16_t>(length);
    for (int e = 0; e <= 15; ++e)
      if ((int32_t{1} << e) == length) code = static_cast<int16_t>(e);
    // Checked before the file is made: a length the header cannot say makes an unusable file.
    const bool encodable =
        length >= 16 ? length <= 32767 || code == 15 : length > 0 && RecordLengthOfCode(code) == length;
    if (!encodable) FatalMessage("Satzlänge %d kann im Dateikopf nicht angegeben werden"_cp, length);
    qv::StoreI16(header, 2, code);
    qv::StoreU32(header, 8, 1);
  } else {
    const int32_t entry = length + dataLength + 4;
    if (entry > 64) FatalMessage("Summe aus Schlüssel- und Datenlänge ist zu groß"_cp);
    int16_t shift = 0;
    for (int32_t size = blockSize; size > 1 && shift < 16; size /= 2) ++shift;
    qv::StoreI16(header, 2, static_cast<int16_t>(length));
    qv::StoreI16(header, 4, static_cast<int16_t>(entry));
    qv::StoreI16(header, 6, shift);
    qv::StoreI16(header, 8, static_cast<int16_t>(((blockSize - 8) / entry) & ~1));
    qv::StoreU32(header, 20, 1);
  }
  const qv::PathResult local = qv::MapPathForWriting(path);
  const int fd = local ? open(qv::Cp1252ToUtf8(local.path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
  if (fd < 0) {
    const int error = local ? errno : ENOENT;
    ShowFileSystemError(kErrorOpen, FileSystemErrorText(kErrorOpen, error, path));
    TerminateProgram();
  }
  const std::array<uint8_t, kRecordHeaderSize> zeros{};
  const bool blockWritten = WriteExactly(fd, zeros, 0);
  const bool headerWritten = blockWritten && WriteExactly(fd, std::span(header).first(kind == 0 ? 28 : 124), 0);
  const bool closed = close(fd) == 0;
  if (kind != 0 && !(headerWritten && closed)) FatalMessage("Schreibfehler");
  if (!blockWritten) FatalMessage("Fehler: kann Datei nicht beschreiben");
  if (!headerWritten || !closed) FatalMessage("Fehler beim Schreiben des Headers");
}

namespace {

// Check mode: the select that failed has been answered silently; show its box and cut or
// extend a file whose size does not match its header.
int RepairSize(int32_t file, RecordFileSlot& slot) {
  const int32_t code = state.lastError;
  if (code == kErrorOpen)
    ShowFileSystemError(code, FileSystemErrorText(code, errno, slot.path));
  else
    ShowFileSystemError(code, FileSystemErrorText(code, file));
  if (code == kErrorBadHeader) {
    const int32_t length = RecordLengthOfCode(slot.lengthCode);
    struct stat info {};
    if (length == 0 || fstat(slot.fd, &info) != 0) return -1;
    slot.nextRecord = static_cast<uint32_t>((info.st_size - kRecordHeaderSize) / length + 1);
    if (!WriteHeader(slot) || ftruncate(slot.fd, RecordOffset(slot.nextRecord, length)) != 0) {
      state.lastError = kErrorSizeRepair;
      FatalError(30226, "File %d Kann Dateigrösse nicht anpassen"_cp, file);
    }
    CTMsgPipeHandler::GetCurrent().Error("File %d Dateigröße korrigiert"_cp, file);
  }
  slot.cached = false;
  return RecordFileSelect(file);
}

}  // namespace
