/*
 * Keeps the window-to-target table, reads and builds CF_HDROP blocks, and drives a drag from
 * another program through the registered targets. DropFiles turns UTF-8 paths into a FileList
 * holding a DROPFILES block, and DropData runs an OutsideDrag through Enter and Drop at one point.
 * OutsideDrag re-reads the table after each target call, since a target may revoke itself.
 */
#include "platform/win32/FileDrop.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/runtime/CodePage.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/Kernel.h"

namespace {

// Taken from the kernel as its part of this map type, shared by registration, revocation and the
// drag.
std::map<HWND, IDropTarget*>& Targets() {
  return qv::TheKernel().Part<std::map<HWND, IDropTarget*>>();
}

IDropTarget* TargetOf(HWND window) {
  const auto found = Targets().find(window);
  return found == Targets().end() ? nullptr : found->second;
}

// The window under the point, or its nearest ancestor, that has a target.
HWND DropWindowAt(POINT screen) {
  // The climb stops after the first window without WS_CHILD, so a drop never reaches past a
  // top-level window.
  for (HWND window = ::WindowFromPoint(screen); window; window = ::GetParent(window)) {
    if (TargetOf(window)) return window;
    if (!(::GetWindowLong(window, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

// The name at an index of a CF_HDROP block, read no further than the block.
std::optional<std::string_view> FileName(HDROP drop, UINT index) {
  const auto* block = static_cast<const char*>(::GlobalLock(drop));
  const size_t size = block ? ::GlobalSize(drop) : 0;
  if (size < sizeof(DROPFILES)) return std::nullopt;
  DROPFILES header;
  std::memcpy(&header, block, sizeof header);
  // Wide names and a name offset outside the block are refused.
  if (header.fWide || header.pFiles < sizeof header || header.pFiles > size) return std::nullopt;
  size_t at = header.pFiles;
  // Each name is found by scanning for its zero inside the block; an empty name ends the list. For
  // names a and bc, index 1 skips two bytes from pFiles and answers bc; index 2 finds the closing
  // zero and answers nothing.
  for (UINT i = 0;; ++i) {
    const void* end = std::memchr(block + at, 0, size - at);
    if (!end || end == block + at) return std::nullopt;  // damaged, or the end of the list
    const std::string_view name(block + at, static_cast<const char*>(end) - (block + at));
    if (i == index) return name;
    at += name.size() + 1;
  }
}

class FileList : public IDataObject {
 public:
  explicit FileList(HGLOBAL data) : data_(data) {}
  ~FileList() override { ::GlobalFree(data_); }
  FileList(const FileList&) = delete;
  FileList& operator=(const FileList&) = delete;

  HGLOBAL GetData(CLIPFORMAT format) override {
    if (format != CF_HDROP) return nullptr;
    const size_t size = ::GlobalSize(data_);
    // Each call hands out a fresh copy that the caller frees, while data_ stays owned by the list
    // until its destructor.
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(::GlobalLock(copy), ::GlobalLock(data_), size);
    return copy;
  }
  BOOL QueryGetData(CLIPFORMAT format) override { return format == CF_HDROP; }
  std::vector<CLIPFORMAT> EnumFormats() override { return {CF_HDROP}; }

 private:
  HGLOBAL data_;
};

}  // namespace

BOOL RegisterDragDrop(HWND window, IDropTarget* target) {
  if (!::IsWindow(window) || !target) return FALSE;
  // A handle is never reused, so an entry of a window gone names nobody.
  return Targets().emplace(window, target).second;
}

BOOL RevokeDragDrop(HWND window) { return Targets().erase(window) ? TRUE : FALSE; }

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  if (index == 0xFFFFFFFF) {
    UINT count = 0;
    while (FileName(drop, count)) ++count;
    return count;
  }
  const auto name = FileName(drop, index);
  if (!name) return 0;
  if (!buffer) return static_cast<UINT>(name->size());
  if (size == 0) return 0;
  // Names are cut to fit: "hello" with size 4 copies "hel" and a zero and answers 3.
  const size_t copied = std::min<size_t>(name->size(), size - 1);
  std::memcpy(buffer, name->data(), copied);
  buffer[copied] = '\0';
  return static_cast<UINT>(copied);
}

void DragFinish(HDROP drop) { ::GlobalFree(drop); }

namespace qv {

HGLOBAL MakeFileDropData(const std::vector<std::string>& names, POINT pt) {
  DROPFILES header;
  header.pFiles = sizeof header;
  header.pt = pt;
  // Header, each name with its zero, and one more zero ending the list: names a and bc take the
  // header size plus 6 bytes.
  size_t size = sizeof header + 1;
  for (const std::string& name : names) size += name.size() + 1;
  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, size);  // zero-filled: every name ends
  auto* block = static_cast<char*>(::GlobalLock(data));
  std::memcpy(block, &header, sizeof header);
  size_t at = sizeof header;
  for (const std::string& name : names) {
    std::memcpy(block + at, name.data(), name.size());
    at += name.size() + 1;
  }
  return data;
}

}  // namespace qv

namespace qv::input {

bool OutsideDrag::TargetStays() {
  if (target_ && TargetOf(window_) == target_) return true;
  target_ = nullptr;
  window_ = nullptr;
  return false;
}

DROPEFFECT OutsideDrag::Over(POINT screen) {
  const HWND window = DropWindowAt(screen);
  IDropTarget* const target = window ? TargetOf(window) : nullptr;
  DROPEFFECT effect = allowed_;
  // A change of window or target leaves the old target and enters the new one; the same target
  // only gets DragOver.
  if (window != window_ || target != target_) {
    Leave();
    if (!target) return effect_ = DROPEFFECT_NONE;
    window_ = window;
    target_ = target;
    target->DragEnter(data_, static_cast<DWORD>(MK_LBUTTON), screen, &effect);
  } else if (target) {
    target->DragOver(static_cast<DWORD>(MK_LBUTTON), screen, &effect);
  }
  // The target's answer is masked by the allowed effects and becomes none if the target revoked
  // itself meanwhile.
  effect_ = TargetStays() ? effect & allowed_ : DROPEFFECT_NONE;
  return effect_;
}

void OutsideDrag::Leave() {
  if (TargetStays()) target_->DragLeave();
  target_ = nullptr;
  window_ = nullptr;
  effect_ = DROPEFFECT_NONE;
}

DROPEFFECT OutsideDrag::Drop(POINT screen) {
  // Over first brings the target up to date for the release point; only an accepting target gets
  // Drop.
  Over(screen);
  if (!target_ || effect_ == DROPEFFECT_NONE) {
    Leave();
    return DROPEFFECT_NONE;
  }
  IDropTarget* const target = target_;
  target_ = nullptr;  // the drop ends the drag: no leave afterwards
  window_ = nullptr;
  DROPEFFECT effect = allowed_;
  target->Drop(data_, 0, screen, &effect);  // the button has been released
  return effect & allowed_;
}

std::unique_ptr<IDataObject> FileDragData(const std::vector<std::string>& paths, POINT pt) {
  // Receivers keep a path in MAX_PATH bytes: a longer one would be stored cut.
  constexpr size_t kLongestPath = 259;
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    std::string name = Utf8ToCp1252(path);
    // The round trip back to UTF-8 catches characters 1252 cannot hold, which the conversion would
    // otherwise turn into other ones.
    if (!path.empty() && name.size() <= kLongestPath && Cp1252ToUtf8(name) == path) names.push_back(std::move(name));
  }
  if (names.empty()) return nullptr;
  return std::make_unique<FileList>(MakeFileDropData(names, pt));
}

DROPEFFECT DropData(HWND window, POINT client, IDataObject* data, DROPEFFECT allowed) {
  POINT screen = client;
  ::ClientToScreen(window, &screen);
  OutsideDrag drag(data, allowed);
  drag.Enter(screen);
  return drag.Drop(screen);
}

DROPEFFECT DropFiles(HWND window, POINT client, std::vector<std::string> paths) {
  // The client point, not a screen point, becomes the pt of the DROPFILES block.
  const std::unique_ptr<IDataObject> data = FileDragData(paths, client);
  if (!data) return DROPEFFECT_NONE;
  return DropData(window, client, data.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
}

}  // namespace qv::input
