#include "platform/win32/DialogTemplate.h"

#include "platform/runtime/CodePage.h"

namespace qv {

namespace {

class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* start) : start_(start), at_(start) {}

  WORD Word() {
    const WORD value = static_cast<WORD>(at_[0] | (at_[1] << 8));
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
    const WORD first = Peek();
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

  void AlignToDword() {
    while ((at_ - start_) % 4) ++at_;
  }

  std::vector<BYTE> Bytes(size_t count) {
    std::vector<BYTE> bytes(at_, at_ + count);
    at_ += count;
    return bytes;
  }

 private:
  WORD Peek() const { return static_cast<WORD>(at_[0] | (at_[1] << 8)); }

  const BYTE* start_;
  const BYTE* at_;
};

RECT ReadRect(TemplateReader& reader) {
  const short x = reader.Short();
  const short y = reader.Short();
  const short cx = reader.Short();
  const short cy = reader.Short();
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
  TemplateReader reader(static_cast<const BYTE*>(data));
  DialogTemplate result;
  result.style = reader.Dword();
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
  for (WORD i = 0; i < count; ++i) {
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
      item.creationData = {static_cast<BYTE>(extra & 0xFF), static_cast<BYTE>(extra >> 8)};
      const std::vector<BYTE> bytes = reader.Bytes(extra);
      item.creationData.insert(item.creationData.end(), bytes.begin(), bytes.end());
    }
    result.items.push_back(std::move(item));
  }
  return result;
}

}  // namespace qv
