/*
 * Implements the buffered archive. Read and Write move bytes between the caller and the file
 * through buffer_, and Flush and Close settle what is buffered. The typed operators sit on Put/Get
 * and on the prefixed count and text forms. WriteObject and ReadObject share one numbering of
 * classes and objects: storedClasses_ and storedObjects_ map pointers to numbers when storing, and
 * loaded_ maps numbers back when loading. Reading goes ReadObject, ReadObjectAfterTag, then
 * ReadNewClass or LoadedClass, then ReadObjectOfClass, whose Serialize call may recurse for nested
 * objects.
 */
#include "platform/mfc/Archive.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/mfc/Exception.h"
#include "platform/mfc/File.h"
#include "platform/runtime/CodePage.h"

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
// NextNumber and the loaded_ size checks never let a number go past this, which keeps numbers
// clear of the bit 31 class flag.
constexpr DWORD kMaxNumber = 0x3FFFFFFE;
constexpr int kMaxReadDepth = 256;
// After a 0xFF length byte, this word marks 16-bit characters rather than a length. That is why
// stored lengths of 0xFFFE and up take the uint32 form.
constexpr WORD kWideTextMarker = 0xFFFE;
// Long texts are read in steps, so that a damaged length claims no more memory than the
// data behind it.
constexpr size_t kTextStep = 0x10000;

}  // namespace

// The buffer gets at least 128 bytes whatever size is asked for. Entry 0 of loaded_ has both
// pointers null, so tag 0 reads back as null and the first real number is 1.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : file_(file), mode_(mode), fileName_(file->GetFilePath()), buffer_(std::max(bufferSize, 128)) {
  loaded_.push_back({nullptr, nullptr});
}

// An archive that was closed or aborted does nothing here. bNoFlushOnDelete drops what is
// buffered. Otherwise any CException from Close is deleted here, so it never leaves the
// destructor.
CArchive::~CArchive() {
  if (!file_) return;
  if (mode_ & bNoFlushOnDelete) {
    Abort();
    return;
  }
  try {
    Close();
  } catch (CException* e) {
    e->Delete();
  }
}

void CArchive::Fail(int cause) const { AfxThrowArchiveException(cause, fileName_); }

void CArchive::Flush() {
  if (!file_) return;
  if (IsLoading()) {
    // Bytes read ahead but not consumed are given back by seeking backwards. For example, with
    // 4096 bytes read and 100 consumed, the file seeks back 3996.
    if (bufferEnd_ > bufferPos_) file_->Seek(-static_cast<LONGLONG>(bufferEnd_ - bufferPos_), CFile::current);
    bufferPos_ = bufferEnd_ = 0;
  } else if (bufferPos_ > 0) {
    const size_t count = bufferPos_;
    // The position is cleared before the write, so a throwing write cannot lead a later Flush to
    // write the same bytes again.
    bufferPos_ = 0;
    file_->Write(buffer_.data(), static_cast<UINT>(count));
  }
}

void CArchive::Close() {
  Flush();
  file_ = nullptr;
}

void CArchive::Abort() { file_ = nullptr; }

UINT CArchive::Read(void* buffer, UINT count) {
  if (!file_) Fail(CArchiveException::genericException);
  if (IsStoring()) Fail(CArchiveException::writeOnly);
  auto* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (bufferPos_ == bufferEnd_) {
      // With nothing buffered and at least a buffer's worth still wanted, the file is read
      // straight into the caller's memory. Whatever that one call returns ends the read.
      if (count - done >= buffer_.size()) {  // large reads bypass the buffer
        const UINT read = file_->Read(out + done, count - done);
        done += read;
        break;
      }
      bufferPos_ = 0;
      bufferEnd_ = file_->Read(buffer_.data(), static_cast<UINT>(buffer_.size()));
      // A zero-byte refill means the data has ended, so the caller gets fewer than count bytes.
      if (bufferEnd_ == 0) break;
    }
    const size_t step = std::min<size_t>(count - done, bufferEnd_ - bufferPos_);
    std::memcpy(out + done, buffer_.data() + bufferPos_, step);
    bufferPos_ += step;
    done += static_cast<UINT>(step);
  }
  return done;
}

void CArchive::Write(const void* buffer, UINT count) {
  if (!file_) Fail(CArchiveException::genericException);
  if (IsLoading()) Fail(CArchiveException::readOnly);
  const auto* in = static_cast<const BYTE*>(buffer);
  while (count > 0) {
    // Only an empty buffer lets a write bypass it, so earlier buffered bytes are never overtaken.
    // For example, with 4096 bytes and 10 buffered, a 5000-byte write fills 4086, flushes, then
    // buffers the last 914.
    if (bufferPos_ == 0 && count >= buffer_.size()) {  // large writes bypass the buffer
      file_->Write(in, count);
      return;
    }
    const size_t step = std::min<size_t>(count, buffer_.size() - bufferPos_);
    std::memcpy(buffer_.data() + bufferPos_, in, step);
    bufferPos_ += step;
    in += step;
    count -= static_cast<UINT>(step);
    if (bufferPos_ == buffer_.size()) Flush();
  }
}

// Splits huge counts into UINT-sized reads and turns any short read into endOfFile, so typed reads
// never see partial data.
void CArchive::ReadExactly(void* buffer, size_t count) {
  auto* out = static_cast<BYTE*>(buffer);
  while (count > 0) {
    const UINT step = static_cast<UINT>(std::min<size_t>(count, UINT_MAX));
    if (Read(out, step) != step) Fail(CArchiveException::endOfFile);
    out += step;
    count -= step;
  }
}

// WriteCount escapes from 0xFFFF up, so 65535 is stored as FFFF followed by the DWORD 65535.
DWORD CArchive::ReadCount() {
  WORD shortCount;
  *this >> shortCount;
  if (shortCount != 0xFFFF) return shortCount;
  DWORD count;
  *this >> count;
  return count;
}

void CArchive::WriteCount(DWORD count) {
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
  } else {
    *this << WORD{0xFFFF} << count;
  }
}

// The bit pattern is stored, so the value round-trips exactly.
CArchive& CArchive::operator<<(float value) { return Put(std::bit_cast<uint32_t>(value)); }

CArchive& CArchive::operator<<(double value) { return Put(std::bit_cast<uint64_t>(value)); }

CArchive& CArchive::operator>>(float& value) {
  uint32_t bits;
  Get(bits);
  value = std::bit_cast<float>(bits);
  return *this;
}

CArchive& CArchive::operator>>(double& value) {
  uint64_t bits;
  Get(bits);
  value = std::bit_cast<double>(bits);
  return *this;
}

// For example, a length of 300 is written as FF, then 2C 01, then the 300 bytes. This path never
// writes the wide marker.
CArchive& CArchive::operator<<(const CString& text) {
  const auto length = static_cast<DWORD>(text.GetLength());
  if (length < 0xFF) {
    *this << static_cast<BYTE>(length);
  } else if (length < kWideTextMarker) {
    *this << BYTE{0xFF} << static_cast<WORD>(length);
  } else {
    *this << BYTE{0xFF} << WORD{0xFFFF} << length;
  }
  Write(text.GetString(), length);
  return *this;
}

// A wide prefix, FF then FE FF, is followed by the character count in the same byte, word or dword
// form. wide then tells the caller whether there are two bytes per unit.
size_t CArchive::ReadTextLength(bool& wide) {
  wide = false;
  BYTE byteLength;
  *this >> byteLength;
  if (byteLength < 0xFF) return byteLength;
  WORD wordLength;
  *this >> wordLength;
  if (wordLength == kWideTextMarker) {
    wide = true;
    *this >> byteLength;
    if (byteLength < 0xFF) return byteLength;
    *this >> wordLength;
  }
  if (wordLength < 0xFFFF) return wordLength;
  DWORD length;
  *this >> length;
  return length;
}

CArchive& CArchive::operator>>(CString& text) {
  bool wide;
  const size_t length = ReadTextLength(wide);
  // A length above INT_MAX is refused as badIndex before any memory is claimed.
  if (length > INT_MAX) Fail(CArchiveException::badIndex);
  const size_t total = wide ? 2 * length : length;
  std::string bytes;
  // The buffer grows by at most kTextStep per pass. For example, a claimed length of 1,000,000 in
  // a 10-byte file fails at endOfFile inside the first 65,536-byte step.
  while (bytes.size() < total) {
    const size_t done = bytes.size();
    bytes.resize(done + std::min(kTextStep, total - done));
    ReadExactly(bytes.data() + done, bytes.size() - done);
  }
  if (!wide) {
    text = CString(std::move(bytes));
    return *this;
  }
  std::u16string units(length, u'\0');
  // Each UTF-16 unit is built little-endian from its byte pair, and the text is then converted to
  // code page 1252.
  for (size_t i = 0; i < length; ++i)
    units[i] = static_cast<char16_t>(static_cast<BYTE>(bytes[2 * i]) | static_cast<BYTE>(bytes[2 * i + 1]) << 8);
  text = CString(qv::Utf16ToCp1252(units));
  return *this;
}

DWORD CArchive::NextNumber() {
  if (numberCount_ >= kMaxNumber) Fail(CArchiveException::badIndex);
  // Classes and objects draw from one counter, matching the order in which the reader appends them
  // to loaded_.
  return ++numberCount_;
}

void CArchive::WriteReference(DWORD number, bool isClass) {
  // Below 0x7FFF the number fits the 16-bit tag, with bit 15 as the class flag. For example, class
  // 5 is written as 0x8005, and object 70000 as 7FFF followed by 0x00011170.
  if (number < kBigObjectTag) {
    *this << static_cast<WORD>(isClass ? kClassTag | number : number);
  } else {
    *this << kBigObjectTag << (isClass ? kBigClassTag | number : number);
  }
}

void CArchive::WriteClass(const CRuntimeClass* runtimeClass) {
  if (runtimeClass->m_wSchema == CRuntimeClass::kNotSerializable) AfxThrowNotSupportedException();
  if (auto found = storedClasses_.find(runtimeClass); found != storedClasses_.end()) {
    WriteReference(found->second, true);
    return;
  }
  const std::string_view name = runtimeClass->m_lpszClassName;
  *this << kNewClassTag << static_cast<WORD>(runtimeClass->m_wSchema) << static_cast<WORD>(name.size());
  Write(name.data(), static_cast<UINT>(name.size()));
  storedClasses_.emplace(runtimeClass, NextNumber());
}

void CArchive::WriteObject(const CObject* object) {
  if (!object) {
    *this << kNullTag;
    return;
  }
  if (auto found = storedObjects_.find(object); found != storedObjects_.end()) {
    WriteReference(found->second, false);
    return;
  }
  WriteClass(object->GetRuntimeClass());
  // The object is numbered before Serialize runs, so fields that point back to it, directly or
  // through a cycle, are written as references rather than recursing.
  storedObjects_.emplace(object, NextNumber());
  const_cast<CObject*>(object)->Serialize(*this);  // one Serialize serves both directions
}

const CRuntimeClass* CArchive::ReadNewClass() {
  WORD schema, nameLength;
  *this >> schema >> nameLength;
  std::string name(nameLength, '\0');
  ReadExactly(name.data(), nameLength);
  const CRuntimeClass* runtimeClass =
      name.find('\0') == std::string::npos ? CRuntimeClass::FromName(name.c_str()) : nullptr;
  if (!runtimeClass || runtimeClass->m_wSchema == CRuntimeClass::kNotSerializable)
    Fail(CArchiveException::badClass);
  // The stored schema must equal the class's current one exactly.
  if (runtimeClass->m_wSchema != schema) Fail(CArchiveException::badSchema);
  if (loaded_.size() > kMaxNumber) Fail(CArchiveException::badIndex);
  // The class takes the next loaded_ slot, in the same order NextNumber gave it when storing.
  loaded_.push_back({runtimeClass, nullptr});
  return runtimeClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
  WORD tag;
  *this >> tag;
  return ReadObjectAfterTag(tag, expected);
}

CObject* CArchive::ReadNewObject(const CRuntimeClass* expected) {
  WORD tag;
  *this >> tag;
  // Only a new class record or a class reference introduces a new object. A null tag or an object
  // reference falls to badIndex.
  if (tag == kNewClassTag || (tag != kBigObjectTag && (tag & kClassTag) != 0)) return ReadObjectAfterTag(tag, expected);
  if (tag != kBigObjectTag) Fail(CArchiveException::badIndex);  // null or an object read before
  DWORD bigTag;
  *this >> bigTag;
  if ((bigTag & kBigClassTag) == 0) Fail(CArchiveException::badIndex);
  return ReadObjectOfClass(LoadedClass(bigTag & ~kBigClassTag), expected);
}

const CRuntimeClass* CArchive::LoadedClass(DWORD number) {
  // Numbers past loaded_ and object numbers, whose runtimeClass is null, are both refused.
  if (number >= loaded_.size() || !loaded_[number].runtimeClass) Fail(CArchiveException::badIndex);
  return loaded_[number].runtimeClass;
}

CObject* CArchive::ReadObjectAfterTag(WORD tag, const CRuntimeClass* expected) {
  const CRuntimeClass* runtimeClass;
  if (tag == kNewClassTag) {
    runtimeClass = ReadNewClass();
  } else {
    DWORD number;
    bool isClass;
    if (tag == kBigObjectTag) {
      DWORD bigTag;
      *this >> bigTag;
      isClass = (bigTag & kBigClassTag) != 0;
      number = bigTag & ~kBigClassTag;
    } else {
      isClass = (tag & kClassTag) != 0;
      number = tag & ~kClassTag;
    }
    if (number >= loaded_.size()) Fail(CArchiveException::badIndex);
    const Loaded& entry = loaded_[number];
    if (!isClass) {
      // Tag 0 yields null. A class tag with number 0 fails in LoadedClass, since entry 0 holds no
      // class.
      if (number == 0) return nullptr;
      if (!entry.object) Fail(CArchiveException::badIndex);  // a class number, or a failed object
      if (expected && !entry.object->IsKindOf(expected)) Fail(CArchiveException::badClass);
      return entry.object;
    }
    runtimeClass = LoadedClass(number);
  }
  return ReadObjectOfClass(runtimeClass, expected);
}

CObject* CArchive::ReadObjectOfClass(const CRuntimeClass* runtimeClass, const CRuntimeClass* expected) {
  // The class is checked against expected before anything is created.
  if (expected && !runtimeClass->IsDerivedFrom(expected)) Fail(CArchiveException::badClass);
  // A crafted archive could nest objects until the stack runs out.
  if (readDepth_ >= kMaxReadDepth) Fail(CArchiveException::badSchema);
  std::unique_ptr<CObject> object(runtimeClass->CreateObject());
  if (!object) Fail(CArchiveException::badClass);
  if (loaded_.size() > kMaxNumber) Fail(CArchiveException::badIndex);
  // Numbered before its fields are read, so that they may refer back to it.
  const size_t number = loaded_.size();
  loaded_.push_back({nullptr, object.get()});
  ++readDepth_;
  try {
    // Serialize may read nested objects, which come back here one level deeper.
    object->Serialize(*this);
  } catch (...) {
    --readDepth_;
    // The slot stays, but its object is cleared, so a later reference to it throws badIndex.
    // unique_ptr deletes the half-read object as the exception leaves.
    loaded_[number].object = nullptr;
    throw;
  }
  --readDepth_;
  // The caller owns the object only when every field was read.
  return object.release();
}
