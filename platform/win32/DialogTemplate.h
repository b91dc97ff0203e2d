#pragma once
// The standard in-memory dialog template (not the extended one): a header, the
// optional font, then items aligned on four bytes. All numbers are little-endian;
// texts are 16-bit characters ending with a zero and become 1252 text.

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WindowTypes.h"

// The fixed part of the header, as Windows code builds it.
struct DLGTEMPLATE {
  DWORD style = 0;
  DWORD dwExtendedStyle = 0;
  WORD cdit = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
};

namespace qv {

// A menu, class or title field: absent, a number, or a text.
struct NameOrNumber {
  std::string text;
  WORD number = 0;
  bool IsNumber() const { return number != 0; }
  bool IsEmpty() const { return number == 0 && text.empty(); }
};

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;  // in dialog units
  WORD id = 0;
  NameOrNumber windowClass;  // numbers 0x80-0x85 name the standard controls
  NameOrNumber title;
  std::vector<BYTE> creationData;  // including its leading 16-bit size
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;  // in dialog units; width and height are the client size
  NameOrNumber menu;
  NameOrNumber windowClass;
  std::string title;
  WORD pointSize = 0;  // with DS_SETFONT
  std::string face;
  std::vector<DialogItemTemplate> items;
};

// Reads a template of the given size; null for the extended form and for a template
// cut short or whose counts run past its end.
std::optional<DialogTemplate> ParseDialogTemplate(const void* data, size_t size);
// The same for a template whose size the kernel knows: a global memory block (as a
// template read from a file is) is read within its size; other memory is taken to
// hold a template the program made.
std::optional<DialogTemplate> ParseDialogTemplate(const void* data);
// The class name of a standard control's number ("Button" for 0x80, ...), else empty.
std::string StandardControlClass(WORD number);

}  // namespace qv
