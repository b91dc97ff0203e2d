/*
 * Implements the clipboard calls over a ClipboardStore, with the open flag, the opener, the owner
 * and the blocks handed out kept as a kernel part. A caller opens with OpenClipboard, then empties
 * and sets, or gets, and ends with CloseClipboard, which frees every block GetClipboardData
 * returned. The bytes go to the installed store or, without one, to a ProcessStore kept in the
 * kernel. The test, count and enumeration calls read the store whether or not the clipboard is
 * open.
 */
#include "platform/win32/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/system/GlobalMemory.h"
#include "platform/win32/internal/Kernel.h"

namespace {

// Keeps one entry per format in the order first set; setting a format again replaces its bytes in
// place, so its position in Formats stays the same.
class ProcessStore : public qv::ClipboardStore {
 public:
  void Clear() override { data_.clear(); }
  void Set(UINT format, std::string bytes) override {
    auto found = std::find_if(data_.begin(), data_.end(), [&](const auto& entry) { return entry.first == format; });
    if (found != data_.end())
      found->second = std::move(bytes);
    else
      data_.emplace_back(format, std::move(bytes));
  }
  std::optional<std::string> Get(UINT format) const override {
    for (const auto& [each, bytes] : data_)
      if (each == format) return bytes;
    return std::nullopt;
  }
  std::vector<UINT> Formats() const override {
    std::vector<UINT> formats;
    for (const auto& entry : data_) formats.push_back(entry.first);
    return formats;
  }

 private:
  std::vector<std::pair<UINT, std::string>> data_;
};

struct ClipboardState {
  bool open = false;
  HWND opener = nullptr;
  HWND owner = nullptr;
  std::vector<HGLOBAL> handedOut;  // freed when the clipboard closes
};

ClipboardState& State() {
  return qv::TheKernel().Part<ClipboardState>();
}

// A back end for the whole process, so it stays when the kernel is reset.
qv::ClipboardStore*& InstalledStore() {
  static qv::ClipboardStore* store = nullptr;
  return store;
}

qv::ClipboardStore& Store() {
  qv::ClipboardStore* installed = InstalledStore();
  // Without an installed store, falls back to a ProcessStore held as a kernel part.
  return installed ? *installed : qv::TheKernel().Part<ProcessStore>();
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  ClipboardState& state = State();
  // Opening twice fails even for the same window; there is no nesting.
  if (state.open) return FALSE;
  state.open = true;
  state.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& state = State();
  if (!state.open) return FALSE;
  // Blocks returned by GetClipboardData stop being valid here.
  for (HGLOBAL block : state.handedOut) GlobalFree(block);
  state.handedOut.clear();
  state.open = false;
  state.opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& state = State();
  if (!state.open) return FALSE;
  Store().Clear();
  // The owner becomes whatever window was given to OpenClipboard, null included.
  state.owner = state.opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!State().open || !data || !GlobalLock(data)) return nullptr;
  // GlobalSize bytes are copied into the store and the caller's block is freed, so the caller must
  // not use it again.
  Store().Set(format, std::string(static_cast<const char*>(data), GlobalSize(data)));
  GlobalFree(data);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& state = State();
  if (!state.open) return nullptr;
  const std::optional<std::string> bytes = Store().Get(format);
  if (!bytes) return nullptr;
  // Each call makes a fresh copy, so two gets of one format yield two blocks, both freed at close.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
  std::memcpy(GlobalLock(block), bytes->data(), bytes->size());
  state.handedOut.push_back(block);
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) { return Store().Get(format).has_value(); }

int CountClipboardFormats() { return static_cast<int>(Store().Formats().size()); }

UINT EnumClipboardFormats(UINT format) {
  const std::vector<UINT> formats = Store().Formats();
  if (format == 0) return formats.empty() ? 0 : formats.front();
  auto found = std::find(formats.begin(), formats.end(), format);
  // With formats {1, 13, 16}: 0 gives 1, 1 gives 13, 16 gives 0, and a format not in the list
  // gives 0.
  return found == formats.end() || found + 1 == formats.end() ? 0 : *(found + 1);
}

HWND GetClipboardOwner() { return State().owner; }

HWND GetOpenClipboardWindow() { return State().open ? State().opener : nullptr; }

namespace qv {

void SetClipboardStore(ClipboardStore* store) { InstalledStore() = store; }

}  // namespace qv
