#pragma once
// The clipboard: open, empty, set, get, test and close, with the data in a store
// of bytes per format. The kernel's store lives in the process; the display back
// end installs one that reaches the system clipboard. CF_TEXT is 1252 text with
// its terminating zero.

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WindowTypes.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_HDROP = 15;
inline constexpr UINT CF_LOCALE = 16;
inline constexpr UINT CF_DSPTEXT = 0x0081;  // text the owner shows in its own way

// Fails while the clipboard is open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Needs the clipboard open; its opener becomes the owner.
BOOL EmptyClipboard();
// Needs the clipboard open; the clipboard takes over the block (GlobalMemory.h).
HANDLE SetClipboardData(UINT format, HANDLE data);
// Needs the clipboard open; the block belongs to the clipboard until it is closed.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after the given one (0: the first), 0 after the last.
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

namespace qv {

class ClipboardStore {
 public:
  virtual ~ClipboardStore() = default;
  virtual void Clear() = 0;
  virtual void Set(UINT format, std::string bytes) = 0;
  virtual std::optional<std::string> Get(UINT format) const = 0;
  // In the order they were set.
  virtual std::vector<UINT> Formats() const = 0;
};

// Installs the store (null: the kernel's own). It must outlive its use.
void SetClipboardStore(ClipboardStore* store);

}  // namespace qv
