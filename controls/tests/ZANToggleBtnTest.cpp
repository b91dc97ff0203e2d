/*
 * Tests ZANToggleBtn through a fake bar that builds its buttons from a map of class record,
 * command id and entry data. The bar hands each button an image manager that records every command
 * id it is asked to draw and then draws it, so a test can read which image a face used. One test
 * checks the bytes SaveState gives when the toggle is on, and how RestoreState treats a state that
 * is too short and one of full length. The other checks which image DrawFace picks as the toggle
 * goes on and off.
 */
#include "controls/ZANToggleBtn.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records the images drawn.
class RecordingImages : public SECBtnImageMgr {
 public:
  // The id is recorded before the base draws, so the list holds every draw request in call order,
  // including any that fail.
  BOOL DrawImage(CDC* dc, UINT commandId, POINT at) override {
    drawn.push_back(commandId);
    return SECBtnImageMgr::DrawImage(dc, commandId, at);
  }
  std::vector<UINT> drawn;
};

// A bar made from a button map: (class, command, entry data) per button.
class FakeBar : public SECButtonBar {
 public:
  struct Entry {
    const SECButtonClass* buttonClass;
    UINT commandId;
    std::vector<UINT> data;
  };
  // Each button is created from its map entry's class record and initialised with the bar, the
  // command id and the entry data, in map order, so buttons[i] belongs to map entry i.
  explicit FakeBar(const std::vector<Entry>& map) {
    for (const Entry& entry : map) {
      buttons.emplace_back(entry.buttonClass->create());
      buttons.back()->Init(this, entry.commandId, entry.data);
    }
  }
  // Draws go through the recording manager, which is what lets the tests see the chosen images.
  SECBtnImageMgr* GetImageManager() override { return &images; }
  HWND GetNotifyWnd() override { return nullptr; }

  RecordingImages images;
  std::vector<std::unique_ptr<SECStdBtn>> buttons;
};

// The button is toggled through InformBtn before anything is saved, so the expected bytes are
// those of the toggled state.
TEST(ZANToggleBtnTest, StateSavesAsFourLittleEndianBytesAndShortStatesAreIgnored) {
  FakeBar bar({{&ZANToggleBtn::classRecord, 40200, {40200}}});
  SECStdBtn& button = *bar.buttons[0];
  EXPECT_EQ(&button.GetButtonClass(), &ZANToggleBtn::classRecord);
  uint8_t on = 1;
  button.InformBtn(ZANToggleBtn::kSetToggled, &on);
  EXPECT_EQ(button.SaveState(), (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x00}));

  const uint8_t shortState[] = {0, 0, 0};
  // Three bytes are one short of the saved length, so the toggle stays on, as the next check
  // expects.
  button.RestoreState(shortState);
  // It starts at 7 so the check can tell that kGetToggled wrote the byte and did not just leave
  // it.
  uint8_t toggled = 7;
  button.InformBtn(ZANToggleBtn::kGetToggled, &toggled);
  EXPECT_EQ(toggled, 1);
  const uint8_t off[] = {0, 0, 0, 0};
  button.RestoreState(off);
  button.InformBtn(ZANToggleBtn::kGetToggled, &toggled);
  EXPECT_EQ(toggled, 0);
}

TEST(ZANToggleBtnTest, ToggledButtonDrawsTheImageOfItsEntryData) {
  // The command id (40201) differs from the entry data (40200), so each draw shows which of the
  // two ids the face used.
  FakeBar bar({{&ZANToggleBtn::classRecord, 40201, {40200}}});
  SECStdBtn& button = *bar.buttons[0];
  button.DrawFace(nullptr);
  uint8_t on = 1;
  button.InformBtn(ZANToggleBtn::kSetToggled, &on);
  button.DrawFace(nullptr);
  uint8_t off = 0;
  button.InformBtn(ZANToggleBtn::kSetToggled, &off);
  button.DrawFace(nullptr);
  // Untoggled faces use the command id and the toggled face uses the entry data: off, on, off
  // gives 40201, 40200, 40201.
  EXPECT_EQ(bar.images.drawn, (std::vector<UINT>{40201, 40200, 40201}));
}

}  // namespace
