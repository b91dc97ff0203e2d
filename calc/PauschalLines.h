#pragma once
// CPauschalLines: the lump-sum list of a calculation, 700 lines of 62 bytes kept byte for
// byte as blocks of type 10 (7 lines a block, no head). A line holds a code (10 bytes), a
// text (46 bytes; a last "\" continues it on the next line), an amount in hundredths and
// an account; an entry is a run of lines ending with the first line whose amount is not 0.

#include <array>
#include <cstdint>
#include <span>

#include "platform/mfc/String.h"

class CPauschalLines {
 public:
  static constexpr int kBlockType = 10;
  static constexpr int kMaxLines = 700;
  static constexpr int kLineSize = 62;
  static constexpr int kCodeWidth = 10;
  static constexpr int kTextWidth = 46;

  // Reads the list from the calculation; missing lines are empty.
  void Read();
  // Stores the lines up to the last non-empty one; false when a block could not be stored.
  bool Write() const;

  CString GetCode(int line) const;
  CString GetText(int line) const;
  int32_t GetAmount(int line) const;
  int16_t GetAccount(int line) const;
  bool HasCode(int line) const { return Line(line)[0] != 0; }
  bool HasText(int line) const { return Line(line)[kCodeWidth] != 0; }
  // Code and text are cut to their widths.
  void SetCode(int line, const CString& code);
  void SetText(int line, const CString& text);
  void SetAmount(int line, int32_t amount);
  void SetAccount(int line, int16_t account);

  // No code, no text and amount 0.
  bool IsEmpty(int line) const;
  // The index of the last non-empty line, -1 when every line is empty.
  int LastNonEmpty() const;

  // The lines first..last become the first `count` lines of entry; the lines behind them
  // up to the last non-empty one move up or down, and lines freed at the end are zeroed.
  // The caller keeps first + count + (used lines behind last) within the list.
  void Replace(int first, int last, const CPauschalLines& entry, int count);
  // Removes the line, moving the following ones up; the last line becomes empty.
  void Remove(int line);

  std::span<const uint8_t> Bytes() const { return bytes_; }

 private:
  uint8_t* Line(int line) { return bytes_.data() + static_cast<size_t>(line) * kLineSize; }
  const uint8_t* Line(int line) const { return bytes_.data() + static_cast<size_t>(line) * kLineSize; }
  std::span<uint8_t> LineBytes(int line) { return {Line(line), kLineSize}; }
  std::span<const uint8_t> LineBytes(int line) const { return {Line(line), kLineSize}; }

  std::array<uint8_t, static_cast<size_t>(kMaxLines) * kLineSize> bytes_{};
};
