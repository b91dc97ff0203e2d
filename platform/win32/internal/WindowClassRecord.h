#pragma once
// The kernel's record of a registered window class (internal to the kernel).

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/WindowTypes.h"

namespace qv::detail {

struct WindowClassRecord {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCSTR menuName = nullptr;  // a resource number, or points into menuNameText
  std::string menuNameText;
  std::vector<unsigned char> classExtra;
};

// The class of a name or atom (MAKEINTATOM), or null.
std::shared_ptr<WindowClassRecord> FindWindowClass(LPCSTR nameOrAtom);

}  // namespace qv::detail
