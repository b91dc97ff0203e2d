/*
 * Implements the image manager and the standard button of a button bar. A button's DrawFace asks
 * its bar for the image manager and draws its command's image at the position the bar gave it. The
 * manager maps a command id to an image number and loads each bitmap strip lazily, caching it
 * until the manager is destroyed. A button's state is saved and restored as a 4-byte little-endian
 * word.
 */
#include "platform/kit/StdBtn.h"

#include "platform/mfc/DC.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/ResourceImages.h"

SECBtnImageMgr::~SECBtnImageMgr() {
  for (const auto& [id, strip] : strips_)
    if (strip) ::DeleteObject(strip);
}

int SECBtnImageMgr::GetImage(UINT commandId) const {
  const auto found = images_.find(commandId);
  return found == images_.end() ? -1 : found->second;
}

HBITMAP SECBtnImageMgr::Strip(UINT bitmapId) {
  // A failed load is cached as null as well, so it is not retried and DrawImage keeps returning
  // FALSE for that strip.
  const auto [entry, added] = strips_.try_emplace(bitmapId, nullptr);
  if (added) entry->second = ::LoadBitmap(::GetModuleHandle(nullptr), MAKEINTRESOURCE(bitmapId));
  return entry->second;
}

BOOL SECBtnImageMgr::DrawImage(CDC* dc, UINT commandId, POINT at) {
  const int image = GetImage(commandId);
  if (image < 0) return FALSE;
  // With no device context, the call only reports whether the command has an image.
  if (dc == nullptr) return TRUE;  // nothing to draw on
  // Example: image 0x00650003 selects bitmap resource 0x65 and the fourth square, read from x = 3
  // * side.
  const HBITMAP strip = Strip(static_cast<UINT>(image) >> 16);
  BITMAP size;
  if (!strip || ::GetObject(strip, sizeof size, &size) != sizeof size) return FALSE;
  // Images are squares whose side equals the strip's height.
  const int side = size.bmHeight;
  const HDC source = ::CreateCompatibleDC(dc->GetSafeHdc());
  const HGDIOBJ previous = ::SelectObject(source, strip);
  ::BitBlt(dc->GetSafeHdc(), at.x, at.y, side, side, source, (image & 0xFFFF) * side, 0, SRCCOPY);
  ::SelectObject(source, previous);
  ::DeleteDC(source);
  return TRUE;
}

namespace {
SECStdBtn* CreateStdBtn() { return new SECStdBtn; }
}  // namespace

const SECButtonClass SECStdBtn::classRecord{"SECStdBtn", &CreateStdBtn};

void SECStdBtn::Init(SECButtonBar* bar, UINT commandId, std::span<const UINT> /*entryData*/) {
  bar_ = bar;
  commandId_ = commandId;
}

void SECStdBtn::InformBtn(UINT /*code*/, void* /*data*/) {}

std::vector<uint8_t> SECStdBtn::SaveState() const {
  // Example: state 0x01020304 is saved as bytes 04 03 02 01.
  return {static_cast<uint8_t>(state_), static_cast<uint8_t>(state_ >> 8), static_cast<uint8_t>(state_ >> 16),
          static_cast<uint8_t>(state_ >> 24)};
}

void SECStdBtn::RestoreState(std::span<const uint8_t> state) {
  if (state.size() < 4) return;
  state_ = static_cast<uint32_t>(state[0]) | static_cast<uint32_t>(state[1]) << 8 |
           static_cast<uint32_t>(state[2]) << 16 | static_cast<uint32_t>(state[3]) << 24;
}

void SECStdBtn::DrawFace(CDC* dc) { DrawImage(dc, commandId_); }

const SECButtonClass& SECStdBtn::GetButtonClass() const { return classRecord; }

void SECStdBtn::DrawImage(CDC* dc, UINT commandId) {
  if (bar_ && bar_->GetImageManager()) bar_->GetImageManager()->DrawImage(dc, commandId, position_);
}
