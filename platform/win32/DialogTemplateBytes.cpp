/*
 * Builds a standard dialog template byte by byte, in the little-endian layout ParseDialogTemplate
 * reads. The constructor writes the header, and each Item appends one item and raises the item
 * count in that header.
 */
#include "platform/win32/DialogTemplateBytes.h"

#include "platform/runtime/CodePage.h"
#include "platform/win32/WindowStyles.h"

namespace qv {

DialogTemplateBytes::DialogTemplateBytes(DWORD style, short cx, short cy, const std::string& title) {
  Dword(style);
  Dword(0);
  // Remembers where cdit sits so Item can raise it later; an index stays valid as the vector
  // grows.
  countAt_ = bytes_.size();
  Word(0), Word(0), Word(0), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
  Word(0), Word(0);  // no menu, the dialog class
  Text(title);
}

void DialogTemplateBytes::Item(const std::string& className, const std::string& title, WORD id, DWORD style, short x,
                               short y, short cx, short cy) {
  while (bytes_.size() % 4) bytes_.push_back(0);
  Dword(style | WS_CHILD | WS_VISIBLE);
  Dword(0);
  Word(static_cast<WORD>(x)), Word(static_cast<WORD>(y)), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
  Word(id);
  // The class always goes as text, never as a standard control number.
  Text(className);
  Text(title);
  Word(0);  // no creation data
  // Reads the count back little-endian and adds one, e.g. 0x00FF becomes 0x0100, written back as
  // 00 01.
  const WORD count = static_cast<WORD>(bytes_[countAt_] | bytes_[countAt_ + 1] << 8) + 1;
  bytes_[countAt_] = static_cast<BYTE>(count & 0xFF);
  bytes_[countAt_ + 1] = static_cast<BYTE>(count >> 8);
}

void DialogTemplateBytes::Word(WORD value) {
  bytes_.push_back(static_cast<BYTE>(value & 0xFF));
  bytes_.push_back(static_cast<BYTE>(value >> 8));
}

void DialogTemplateBytes::Dword(DWORD value) {
  Word(static_cast<WORD>(value & 0xFFFF));
  Word(static_cast<WORD>(value >> 16));
}

void DialogTemplateBytes::Text(const std::string& text) {
  for (char16_t ch : Cp1252ToUtf16(text)) Word(ch);
  Word(0);
}

}  // namespace qv
