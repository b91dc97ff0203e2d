#include "platform/kit/StdBtn.h"

int SECBtnImageMgr::GetImage(UINT commandId) const {
  const auto found = images_.find(commandId);
  return found == images_.end() ? -1 : found->second;
}

// Drawing stays with the bar's painter; without one the manager only knows the image.
BOOL SECBtnImageMgr::DrawImage(CDC* /*dc*/, UINT commandId, POINT /*at*/) { return GetImage(commandId) >= 0; }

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
