#pragma once
// The record-file engine: files of fixed-length records shared with the office product
// and its other programs under byte-range locks.
//
// File layout (little-endian): a 128-byte header (bytes 2-3 the record-length code,
// 4-7 the free-list head, 8-11 the next record number), then records 1, 2, ... of
// length L at 128 + (n - 1) L. A free record starts with the status word 0 and the
// number of the next free record. Every thread has its own 30 file slots; the slot
// number is the file number of the links.
//
// Errors are shown in a box captioned "Dateisystem" and then thrown as RecordFileError,
// except a failed record write or delete (error 6), which shows its box and answers -1.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/mfc/String.h"

// A record's identity: the file number in the top 8 bits, the record number below.
using RecordLink = uint32_t;

inline RecordLink MakeLink(int32_t file, int32_t record) {
  return static_cast<RecordLink>(file) << 24 | static_cast<RecordLink>(record);
}
// The file number with sign (128 and above come out negative) and the record number.
inline int32_t LinkFile(RecordLink link) { return static_cast<int32_t>(link) >> 24; }
inline int32_t LinkRecord(RecordLink link) { return static_cast<int32_t>(link & 0xFFFFFF); }
inline void SplitLink(RecordLink link, int32_t& file, int32_t& record) {
  file = LinkFile(link);
  record = LinkRecord(link);
}

inline constexpr int32_t kRecordFileSlots = 30;
inline constexpr int32_t kRecordHeaderSize = 128;

// Open modes.
inline constexpr int32_t kLockRecords = 1;  // a read locks its record until the next operation
inline constexpr int32_t kNoWait = 2;       // a locked record fails the read at once (error 11)
inline constexpr int32_t kReadOnly = 4;

// Error codes of the engine (the thread's last error).
enum RecordFileErrorCode : int32_t {
  kErrorOpen = 0,
  kErrorIndexClose = 1,
  kErrorClose = 2,
  kErrorIndexRead = 3,
  kErrorRead = 4,
  kErrorIndexWrite = 5,
  kErrorWrite = 6,
  kErrorFileNumber = 7,
  kErrorBadHeader = 8,
  kErrorTableFull = 9,
  kErrorLocked = 11,
  kErrorSizeRepair = 12,
  kErrorDiskFull = 13,
};

int RecordFileOpen(std::string_view path, int32_t file, int32_t mode);
int RecordFileClose(int32_t file);
int RecordFileSelect(int32_t file);
// 0 read, 1 end of file (the next record number), -1 locked in no-wait mode.
int RecordRead(std::span<uint8_t> buffer, RecordLink link);
// Sets bit 0 of the buffer's status word, then writes it.
int RecordWrite(std::span<uint8_t> buffer, RecordLink link);
RecordLink RecordNew(int32_t file);
int RecordDelete(RecordLink link);
// Releases the current file's lock on that record; 1 when one was held.
int RecordUnlock(int32_t record);
int32_t RecordFileLength(int32_t file);
// The number of record slots (next record number - 1), 0 when the file cannot be selected.
int32_t RecordFileRecordCount(int32_t file);
// Kind 0 a record file of the given record length; kind 1 an index file with key length
// `length`, data length and node size. Ends the program when the file cannot be written.
void RecordFileCreate(int32_t kind, std::string_view path, int32_t length, int32_t dataLength = 0,
                      int32_t blockSize = 0);

int32_t RecordFileLastError();

// The record length of a length code; 0 for a code no record file can have.
int32_t RecordLengthOfCode(int16_t code);

// Process-wide switches, set by the shell at start-up.
void SetRecordLocking(bool on);  // on by default
bool RecordLockingOn();
void SetRecordCheckMode(bool on);  // off by default: repairs the size of files it opens
bool RecordCheckModeOn();

// The error's text, from the table: number is the file, link, node or C library error
// number, second the descriptor of a close error.
CString FileSystemErrorText(int32_t code, int64_t number, std::string_view path = {}, int32_t second = 0);
// Stores the code as the thread's last error and shows the text.
void ShowFileSystemError(int32_t code, const CString& text);
// Shows the box, then throws RecordFileError.
[[noreturn]] void RaiseFileSystemError(int32_t code, const CString& text);
// Replaces how the text is shown (the kernel's message box, and standard error).
void SetFileSystemErrorHook(std::function<void(const CString& text)> show);

namespace qv::recordfile {
// Silent mode answers errors with -1 (0 for RecordNew) instead of box and exception.
bool Silent();
}  // namespace qv::recordfile
