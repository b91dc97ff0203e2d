/*
 * Keeps a toggled bit in the kit's button state word, which two InformBtn codes read and write.
 * While the bit is set, the button draws the image id taken from its map entry instead of the
 * command's image.
 */
#include "controls/ZANToggleBtn.h"

namespace {
SECStdBtn* CreateToggleBtn() { return new ZANToggleBtn; }
}  // namespace

const SECButtonClass ZANToggleBtn::classRecord{"ZANToggleBtn", &CreateToggleBtn};

void ZANToggleBtn::Init(SECButtonBar* bar, UINT commandId, std::span<const UINT> entryData) {
  SECStdBtn::Init(bar, commandId, entryData);
  // Without entry data, both states show the command's own image.
  toggledImageId_ = entryData.empty() ? commandId : entryData[0];
}

void ZANToggleBtn::InformBtn(UINT code, void* data) {
  if (code == kGetToggled && data) {
    *static_cast<uint8_t*>(data) = IsToggled() ? 1 : 0;
  } else if (code == kSetToggled && data) {
    SetState(*static_cast<const uint8_t*>(data) ? GetState() | kToggled : GetState() & ~kToggled);
  } else {
    SECStdBtn::InformBtn(code, data);
  }
}

void ZANToggleBtn::DrawFace(CDC* dc) { DrawImage(dc, IsToggled() ? toggledImageId_ : GetCommandId()); }
