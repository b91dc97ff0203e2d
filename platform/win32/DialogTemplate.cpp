/*
 * Turns a standard dialog template in memory into a DialogTemplate. TemplateReader walks the bytes
 * little-endian within a size, and fails rather than read past it. ParseDialogTemplate reads the
 * header, the optional font and then each item in order, and answers nullopt once the reader has
 * failed. The one-argument form takes the size from the global memory block when the pointer is
 * one.
 */
#include "platform/win32/DialogTemplate.h"

#include <algorithm>
#include <limits>

#include "platform/runtime/CodePage.h"
#include "platform/system/GlobalMemory.h"

namespace qv {

namespace {

// Reads within the template's size; a read past the end fails the reader and gives
// zeros, never a byte beyond it.
class TemplateReader {
 public:
  TemplateReader(const BYTE* start, size_t size) : start_(start), size_(size) {}

  bool Failed() const { return failed_; }

  WORD Word() {
    // Once failed, the position stays put and every later read also fails, so a template cut short
    // reads as zeros from there on.
    if (!Has(2)) return 0;
    const WORD value = static_cast<WORD>(start_[at_] | (start_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }
  DWORD Dword() {
    const DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  short Short() { return static_cast<short>(Word()); }

  std::string Text() {
    std::u16string wide;
    while (WORD ch = Word()) wide.push_back(static_cast<char16_t>(ch));
    return Utf16ToCp1252(wide);
  }

  NameOrNumber Field() {
    NameOrNumber field;
    if (!Has(2)) return field;
    const WORD first = static_cast<WORD>(start_[at_] | (start_[at_ + 1] << 8));
    // The first word chooses the form: 0 is absent, 0xFFFF is followed by a number, and anything
    // else is the first character of a text, so it is only peeked here and Text reads it again.
    if (first == 0) {
      at_ += 2;
    } else if (first == 0xFFFF) {
      at_ += 2;
      field.number = Word();
    } else {
      field.text = Text();
    }
    return field;
  }

  // Rounds up to a multiple of four, e.g. 13 to 16, but never past the end, so size_ - at_ in Has
  // cannot wrap.
  void AlignToDword() { at_ = std::min(size_, (at_ + 3) & ~size_t{3}); }

  std::vector<BYTE> Bytes(size_t count) {
    if (!Has(count)) return {};
    std::vector<BYTE> bytes(start_ + at_, start_ + at_ + count);
    at_ += count;
    return bytes;
  }

 private:
  bool Has(size_t count) {
    if (count > size_ - at_) failed_ = true;
    return !failed_;
  }

  const BYTE* start_;
  size_t size_;
  size_t at_ = 0;
  bool failed_ = false;
};

RECT ReadRect(TemplateReader& reader) {
  const short x = reader.Short();
  const short y = reader.Short();
  const short cx = reader.Short();
  const short cy = reader.Short();
  // Templates hold width and height; x 10, y 20, cx 30, cy 40 gives {10, 20, 40, 60}.
  return {x, y, x + cx, y + cy};
}

}  // namespace

std::string StandardControlClass(WORD number) {
  switch (number) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return {};
  }
}

std::optional<DialogTemplate> ParseDialogTemplate(const void* data) {
  if (!data) return std::nullopt;
  // A block of the kernel is read within its size, an empty one too (its size 0 is no
  // "unknown").
  HGLOBAL block = const_cast<void*>(data);
  // Memory that GlobalLock does not take is read with no bound on its size.
  if (!GlobalLock(block)) return ParseDialogTemplate(data, std::numeric_limits<size_t>::max());
  const size_t blockSize = GlobalSize(block);
  GlobalUnlock(block);
  return ParseDialogTemplate(data, blockSize);
}

std::optional<DialogTemplate> ParseDialogTemplate(const void* data, size_t size) {
  if (!data) return std::nullopt;
  TemplateReader reader(static_cast<const BYTE*>(data), size);
  DialogTemplate result;
  result.style = reader.Dword();
  // The bytes 01 00 FF FF read as 0xFFFF0001, whose high word is 0xFFFF.
  if ((result.style >> 16) == 0xFFFF) return std::nullopt;  // the extended form starts with 1, 0xFFFF
  result.exStyle = reader.Dword();
  const WORD count = reader.Word();
  result.rect = ReadRect(reader);
  result.menu = reader.Field();
  result.windowClass = reader.Field();
  result.title = reader.Text();
  if (result.style & 0x0040) {  // DS_SETFONT
    result.pointSize = reader.Word();
    result.face = reader.Text();
  }
  // A failed reader stops the loop early, and the check after it then drops the partial result.
  for (WORD i = 0; i < count && !reader.Failed(); ++i) {
    reader.AlignToDword();
    DialogItemTemplate item;
    item.style = reader.Dword();
    item.exStyle = reader.Dword();
    item.rect = ReadRect(reader);
    item.id = reader.Word();
    item.windowClass = reader.Field();
    item.title = reader.Field();
    const WORD extra = reader.Word();
    if (extra) {
      // The size word is kept in front of the bytes, low byte first, so a size of 6 gives eight
      // bytes: 06 00 and the six read.
      item.creationData = {static_cast<BYTE>(extra & 0xFF), static_cast<BYTE>(extra >> 8)};
      const std::vector<BYTE> bytes = reader.Bytes(extra);
      item.creationData.insert(item.creationData.end(), bytes.begin(), bytes.end());
    }
    result.items.push_back(std::move(item));
  }
  if (reader.Failed()) return std::nullopt;
  return result;
}

}  // namespace qv
