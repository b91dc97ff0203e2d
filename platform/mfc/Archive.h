#pragma once
// CArchive: reads or writes the framework's persistent object encoding over a CFile, through
// a buffer (4096 bytes by default). All numbers are little-endian.
//   count:  uint16; 0xFFFF, then a uint32
//   text:   length below 255 as one byte; else 0xFF and a uint16 below 0xFFFE; else 0xFF,
//           0xFFFF and a uint32. The prefix 0xFF 0xFFFE announces 16-bit characters, whose
//           length follows in the same form; they are read into code page 1252.
//   object: uint16 tag. 0 null; 0xFFFF a new class (uint16 schema, uint16 name length, name)
//           followed by the object's fields; 0x8000 | n the class numbered n, then the fields;
//           any other n the object numbered n, read before. 0x7FFF announces a uint32 number
//           (bit 31 set: a class). Classes and objects share one numbering from 1.
// Format errors throw CArchiveException (badSchema, badClass, endOfFile, badIndex); errors of
// the file throw CFileException.

#include <unordered_map>
#include <vector>

#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

class CFile;

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* file, UINT mode, int bufferSize = 4096);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  // Closes the archive unless Close or Abort did; a storing archive should be closed
  // explicitly, since errors of that last write cannot leave a destructor.
  ~CArchive();

  BOOL IsLoading() const { return (mode_ & load) != 0; }
  BOOL IsStoring() const { return !IsLoading(); }
  CFile* GetFile() const { return file_; }

  // Writes what is buffered; a loading archive moves the file back to the first byte it has
  // not consumed.
  void Flush();
  // Flushes and detaches from the file (which stays open).
  void Close();
  // Detaches without writing what is buffered.
  void Abort();

  // Answers the number of bytes read, fewer only at the end of the data.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);

  DWORD ReadCount();
  void WriteCount(DWORD count);

  // Reads an object with its class record; with expected set, an object of another class
  // throws badClass. The object belongs to the caller (it may be a back reference to one
  // read before). An object whose fields fail to read is deleted before the error leaves.
  CObject* ReadObject(const CRuntimeClass* expected);
  // Reads an object that the data introduces here: a null or a back reference throws
  // badIndex, so an object read this way belongs to the caller alone.
  CObject* ReadNewObject(const CRuntimeClass* expected);
  // Writes the object with its class record, or a back reference when written before.
  void WriteObject(const CObject* object);

  CArchive& operator<<(BYTE value) { return Put(value); }
  CArchive& operator<<(char value) { return Put(value); }
  CArchive& operator<<(WORD value) { return Put(value); }
  CArchive& operator<<(SHORT value) { return Put(value); }
  CArchive& operator<<(LONG value) { return Put(value); }
  CArchive& operator<<(DWORD value) { return Put(value); }
  CArchive& operator<<(LONGLONG value) { return Put(value); }
  CArchive& operator<<(ULONGLONG value) { return Put(value); }
  CArchive& operator<<(float value);
  CArchive& operator<<(double value);
  CArchive& operator<<(const CString& text);
  CArchive& operator<<(LPCSTR text) { return *this << CString(text); }
  CArchive& operator<<(bool) = delete;  // no width of its own: write a BYTE or a LONG

  CArchive& operator>>(BYTE& value) { return Get(value); }
  CArchive& operator>>(char& value) { return Get(value); }
  CArchive& operator>>(WORD& value) { return Get(value); }
  CArchive& operator>>(SHORT& value) { return Get(value); }
  CArchive& operator>>(LONG& value) { return Get(value); }
  CArchive& operator>>(DWORD& value) { return Get(value); }
  CArchive& operator>>(LONGLONG& value) { return Get(value); }
  CArchive& operator>>(ULONGLONG& value) { return Get(value); }
  CArchive& operator>>(float& value);
  CArchive& operator>>(double& value);
  CArchive& operator>>(CString& text);
  CArchive& operator>>(bool&) = delete;

  // Free for the user of the archive, e.g. the text library the objects resolve ids in.
  void* m_pContext = nullptr;

 private:
  struct Loaded {
    const CRuntimeClass* runtimeClass;  // set for a class number
    CObject* object;                    // set for an object number
  };

  template <class T>
  CArchive& Put(T value) {
    BYTE bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<BYTE>(static_cast<uint64_t>(value) >> (8 * i));
    Write(bytes, sizeof bytes);
    return *this;
  }
  template <class T>
  CArchive& Get(T& value) {
    BYTE bytes[sizeof(T)];
    ReadExactly(bytes, sizeof bytes);
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    value = static_cast<T>(bits);
    return *this;
  }

  [[noreturn]] void Fail(int cause) const;
  void ReadExactly(void* buffer, size_t count);
  size_t ReadTextLength(bool& wide);
  void WriteReference(DWORD number, bool isClass);
  void WriteClass(const CRuntimeClass* runtimeClass);
  const CRuntimeClass* ReadNewClass();
  CObject* ReadObjectAfterTag(WORD tag, const CRuntimeClass* expected);
  // Creates an object of the class and reads its fields.
  CObject* ReadObjectOfClass(const CRuntimeClass* runtimeClass, const CRuntimeClass* expected);
  const CRuntimeClass* LoadedClass(DWORD number);
  DWORD NextNumber();

  CFile* file_;
  UINT mode_;
  CString fileName_;
  std::vector<BYTE> buffer_;
  size_t bufferPos_ = 0;  // next byte to read or to fill
  size_t bufferEnd_ = 0;  // end of the bytes read ahead (loading)

  DWORD numberCount_ = 0;  // numbers given so far
  std::unordered_map<const CRuntimeClass*, DWORD> storedClasses_;
  std::unordered_map<const CObject*, DWORD> storedObjects_;
  std::vector<Loaded> loaded_;  // by number; entry 0 is the null object
  int readDepth_ = 0;           // objects being read inside one another
};

inline CArchive& operator<<(CArchive& archive, const CObject* object) {
  archive.WriteObject(object);
  return archive;
}

inline CArchive& operator>>(CArchive& archive, CObject*& object) {
  object = archive.ReadObject(nullptr);
  return archive;
}
