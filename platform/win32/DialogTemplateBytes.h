#pragma once
// An in-memory dialog template for the dialogs the platform builds itself (message box,
// file dialog, the kit's bar list): a header with its title, then items, each a visible
// child, in the standard template layout that DialogBoxIndirectParam reads.

#include <string>
#include <vector>

#include "platform/win32/DialogTemplate.h"

namespace qv {

class DialogTemplateBytes {
 public:
  // No menu, the dialog class, no font.
  DialogTemplateBytes(DWORD style, short cx, short cy, const std::string& title);
  // A child of the window class, made visible; the title is 1252 text.
  void Item(const std::string& className, const std::string& title, WORD id, DWORD style, short x, short y, short cx,
            short cy);

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }
  std::vector<BYTE> Take() { return std::move(bytes_); }

 private:
  void Word(WORD value);
  void Dword(DWORD value);
  void Text(const std::string& text);

  std::vector<BYTE> bytes_;
  size_t countAt_ = 0;
};

}  // namespace qv
