/*
 * Keeps the lump-sum list as one flat array of 700 lines of 62 bytes and reads or writes single
 * fields at fixed offsets in a line: code at 0, text at 10, amount at 56, account at 60. Read and
 * Write move the whole array to and from blocks of type 10. Replace and Remove shift whole lines,
 * so an entry stays a contiguous run of lines.
 */
#include "calc/PauschalLines.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/StringFunctions.h"
#include "engine/AnsatzBlocks.h"

namespace {

// The 10-byte code and the 46-byte text come first (10 + 46 = 56); the 2-byte account at 60 ends
// the 62-byte line.
constexpr size_t kAmountOffset = 56;
constexpr size_t kAccountOffset = 60;

// Zeroes the whole field before copying, so a shorter text leaves no old bytes behind; a text of
// exactly the width has no terminating zero, which the getters bound with StrNLen.
void PutField(uint8_t* field, size_t width, const CString& text) {
  const size_t length = std::min(static_cast<size_t>(text.GetLength()), width);
  std::memset(field, 0, width);
  std::memcpy(field, text.GetString(), length);
}

}  // namespace

void CPauschalLines::Read() {
  ReadAnsatzBlockList(kBlockType, bytes_.data(), kMaxLines, kLineSize, 0, -1);
}

bool CPauschalLines::Write() const {
  // Only lines up to LastNonEmpty are written; with every line empty that is -1, so 0 lines are
  // stored.
  return WriteAnsatzBlockList(kBlockType, bytes_.data(), LastNonEmpty() + 1, kLineSize, 0, -1) == 0;
}

CString CPauschalLines::GetCode(int line) const {
  const char* field = reinterpret_cast<const char*>(Line(line));
  return CString(std::string_view(field, StrNLen(field, kCodeWidth)));
}

CString CPauschalLines::GetText(int line) const {
  const char* field = reinterpret_cast<const char*>(Line(line) + kCodeWidth);
  return CString(std::string_view(field, StrNLen(field, kTextWidth)));
}

int32_t CPauschalLines::GetAmount(int line) const {
  return qv::LoadI32(LineBytes(line), kAmountOffset);
}

int16_t CPauschalLines::GetAccount(int line) const {
  return qv::LoadI16(LineBytes(line), kAccountOffset);
}

void CPauschalLines::SetCode(int line, const CString& code) { PutField(Line(line), kCodeWidth, code); }

void CPauschalLines::SetText(int line, const CString& text) { PutField(Line(line) + kCodeWidth, kTextWidth, text); }

void CPauschalLines::SetAmount(int line, int32_t amount) {
  qv::StoreI32(LineBytes(line), kAmountOffset, amount);
}

void CPauschalLines::SetAccount(int line, int16_t account) {
  qv::StoreI16(LineBytes(line), kAccountOffset, account);
}

// The account is not checked, so a line that holds only an account counts as empty and is dropped
// by Write when it trails the list.
bool CPauschalLines::IsEmpty(int line) const { return !HasCode(line) && !HasText(line) && GetAmount(line) == 0; }

int CPauschalLines::LastNonEmpty() const {
  int line = kMaxLines - 1;
  while (line >= 0 && IsEmpty(line)) --line;
  return line;
}

void CPauschalLines::Replace(int first, int last, const CPauschalLines& entry, int count) {
  const int used = LastNonEmpty();
  const int behind = std::max(0, used - last);
  const int oldEnd = std::max(used, last) + 1;
  const int newEnd = first + count + behind;
  // The source and target ranges can overlap in either direction, so memmove is needed here rather
  // than memcpy.
  std::memmove(Line(first + count), Line(last + 1), static_cast<size_t>(behind) * kLineSize);
  if (newEnd < oldEnd) std::memset(Line(newEnd), 0, static_cast<size_t>(oldEnd - newEnd) * kLineSize);
  std::memcpy(Line(first), entry.Line(0), static_cast<size_t>(count) * kLineSize);
}

void CPauschalLines::Remove(int line) {
  // Moves kMaxLines - 1 - line lines; for the last line that is 0 bytes and only the zeroing below
  // acts.
  std::memmove(Line(line), Line(line + 1), static_cast<size_t>(kMaxLines - 1 - line) * kLineSize);
  std::memset(Line(kMaxLines - 1), 0, kLineSize);
}
