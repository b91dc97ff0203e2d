/*
 * Builds a DLGTEMPLATE byte by byte in a growing buffer: a header holding the style, the size, the
 * title and a 10 point "SYSTEM" font, followed by one DWORD-aligned entry for each Item call. The
 * header's item count sits at a remembered offset, and each Item increments it in place. Words are
 * written little-endian, and strings are written as NUL-terminated UTF-16 converted from CP1252.
 */
#pragma once
// Writes a standard in-memory dialog template as the forms do (items are made
// visible), for tests.

#include <string>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/WindowStyles.h"

namespace qv::test {

class TemplateWriter {
 public:
  // The order is style (DS_SETFONT is forced so the font fields are read), extended style, item
  // count, x and y at 0, cx, cy, then a menu and a class that are both 0, the title, the point
  // size and the face name.
  TemplateWriter(DWORD style, short cx, short cy, const std::string& title) {
    Dword(style | DS_SETFONT);
    Dword(0);
    countAt_ = bytes_.size();
    Word(0);
    Word(0), Word(0), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
    Word(0);  // menu
    Word(0);  // class
    Text(title);
    Word(10);
    Text("SYSTEM");
  }

  // Pads to a DWORD boundary, then writes the style with WS_VISIBLE, the extended style, the
  // position, the ID, the class and the title as strings, and 0 bytes of creation data. It then
  // increments the count: 2 stored as bytes 02 00 becomes 03 00.
  TemplateWriter& Item(const std::string& className, const std::string& title, WORD id, DWORD style, short x,
                       short y, short cx, short cy, DWORD exStyle = 0) {
    while (bytes_.size() % 4) bytes_.push_back(0);
    Dword(style | WS_VISIBLE);
    Dword(exStyle);
    Word(static_cast<WORD>(x)), Word(static_cast<WORD>(y)), Word(static_cast<WORD>(cx)), Word(static_cast<WORD>(cy));
    Word(id);
    Text(className);
    Text(title);
    Word(0);
    const WORD count = static_cast<WORD>(bytes_[countAt_] | (bytes_[countAt_ + 1] << 8)) + 1;
    bytes_[countAt_] = static_cast<BYTE>(count & 0xFF);
    bytes_[countAt_ + 1] = static_cast<BYTE>(count >> 8);
    return *this;
  }

  // The pointer is into the vector, so a later Item can reallocate the vector and leave the
  // pointer dangling.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }
  size_t Size() const { return bytes_.size(); }

 private:
  void Word(WORD value) {
    bytes_.push_back(static_cast<BYTE>(value & 0xFF));
    bytes_.push_back(static_cast<BYTE>(value >> 8));
  }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  void Text(const std::string& text) {
    for (char16_t ch : qv::Cp1252ToUtf16(text)) Word(ch);
    Word(0);
  }

  std::vector<BYTE> bytes_;
  size_t countAt_ = 0;
};

}  // namespace qv::test
