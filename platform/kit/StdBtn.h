#pragma once
// SECStdBtn: a tool-bar button of the kit. A bar makes its buttons from a button map
// through each class's record (SECButtonClass), initialises them from their map entry,
// passes them informs (code, data), and saves and restores their state with its own.
// The faces come from the bar's image manager, keyed by command id.

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/win32/GdiTypes.h"
#include "platform/win32/WindowTypes.h"

class CDC;
class SECStdBtn;

// The images of a bar's buttons, by command id. An image number is the bitmap's resource id
// in the high word and the image's place in it in the low word: a bitmap is a strip of
// square images side by side. The manager loads each bitmap once, when it is first drawn.
class SECBtnImageMgr {
 public:
  SECBtnImageMgr() = default;
  virtual ~SECBtnImageMgr();
  SECBtnImageMgr(const SECBtnImageMgr&) = delete;
  SECBtnImageMgr& operator=(const SECBtnImageMgr&) = delete;

  void AddImage(UINT commandId, int image) { images_[commandId] = image; }
  // -1 when the command has no image.
  int GetImage(UINT commandId) const;
  // Draws the command's image with its top-left corner at the point; FALSE when it has none
  // or its bitmap cannot be loaded.
  virtual BOOL DrawImage(CDC* dc, UINT commandId, POINT at);

 private:
  // The loaded bitmap of the resource id, or null.
  HBITMAP Strip(UINT bitmapId);

  std::map<UINT, int> images_;
  std::map<UINT, HBITMAP> strips_;
};

// What a button needs of its bar: the image manager and the window that hears the
// bar's notifications.
class SECButtonBar {
 public:
  virtual ~SECButtonBar() = default;
  virtual SECBtnImageMgr* GetImageManager() = 0;
  virtual HWND GetNotifyWnd() = 0;
};

// The class record of a button class: how the bar makes a button of it.
struct SECButtonClass {
  const char* name;
  SECStdBtn* (*create)();
};

class SECStdBtn {
 public:
  SECStdBtn() = default;
  virtual ~SECStdBtn() = default;
  SECStdBtn(const SECStdBtn&) = delete;
  SECStdBtn& operator=(const SECStdBtn&) = delete;

  // From the button-map entry: the bar, the command id and the entry's data values.
  virtual void Init(SECButtonBar* bar, UINT commandId, std::span<const UINT> entryData);
  virtual void InformBtn(UINT code, void* data);
  // The button's state for the bar's saved state: the state word, 4 bytes little-endian.
  virtual std::vector<uint8_t> SaveState() const;
  // Takes a saved state; one shorter than 4 bytes changes nothing.
  virtual void RestoreState(std::span<const uint8_t> state);
  virtual void DrawFace(CDC* dc);
  virtual const SECButtonClass& GetButtonClass() const;

  UINT GetCommandId() const { return commandId_; }
  SECButtonBar* GetBar() const { return bar_; }
  uint32_t GetState() const { return state_; }
  void SetState(uint32_t state) { state_ = state; }
  POINT GetPosition() const { return position_; }
  // Where the bar placed the button, in the bar's client area.
  void SetPosition(POINT at) { position_ = at; }

  static const SECButtonClass classRecord;

 protected:
  // Draws the command's image from the bar's image manager at the button's position.
  void DrawImage(CDC* dc, UINT commandId);

 private:
  SECButtonBar* bar_ = nullptr;
  UINT commandId_ = 0;
  uint32_t state_ = 0;
  POINT position_{0, 0};
};
