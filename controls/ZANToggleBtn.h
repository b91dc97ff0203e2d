#pragma once
// ZANToggleBtn: a tool-bar button with an on/off state that chooses its image: while
// toggled it shows the image of the command named by its map entry's first value.

#include "platform/kit/StdBtn.h"

class ZANToggleBtn : public SECStdBtn {
 public:
  static constexpr uint32_t kToggled = 0x10000;  // in the kit's state word
  static constexpr UINT kGetToggled = 0x62B;  // data: a byte that receives 0 or 1
  static constexpr UINT kSetToggled = 0x62F;  // data: a byte, not 0 toggles on

  void Init(SECButtonBar* bar, UINT commandId, std::span<const UINT> entryData) override;
  void InformBtn(UINT code, void* data) override;
  void DrawFace(CDC* dc) override;
  const SECButtonClass& GetButtonClass() const override { return classRecord; }

  bool IsToggled() const { return (GetState() & kToggled) != 0; }

  static const SECButtonClass classRecord;

 private:
  UINT toggledImageId_ = 0;
};
