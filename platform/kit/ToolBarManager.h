#pragma once
// SECToolBarManager: owns the tool bars of one frame. A bar is defined by its id (a control
// bar id of the frame), its name and its ordered commands; its buttons come from the
// manager's button map and image manager. Bars dock at the top of the frame, each in a row
// of its own, in the order they were defined; dragged, they dock at another side (SECToolBar)
// and never float.
//
// The bar state goes into a profile section of the application beside the frame's own keys
// (CFrameWnd::SaveBarState): per bar "ToolBar<id>Visible" (1 or 0), "ToolBar<id>Side" (top,
// left, bottom or right) and "ToolBar<id>Buttons" (its commands, comma-separated). Loading
// applies them to the bars defined; a key the section does not hold keeps the definition, a
// side that cannot be read docks the bar at the top.

#include <memory>
#include <span>
#include <vector>

#include "platform/kit/ToolBar.h"

class CFrameWnd;
struct CRuntimeClass;

// The show/hide dialog's answer asking for the customise sheet.
inline constexpr UINT kCustomizeToolBarsRequest = 43099;

class SECToolBarManager {
 public:
  explicit SECToolBarManager(CFrameWnd* frame = nullptr) : frame_(frame) {}
  virtual ~SECToolBarManager();
  SECToolBarManager(const SECToolBarManager&) = delete;
  SECToolBarManager& operator=(const SECToolBarManager&) = delete;

  void SetFrame(CFrameWnd* frame) { frame_ = frame; }
  CFrameWnd* GetFrame() const { return frame_; }
  // The class of the bars made from now on: SECToolBar or a class derived from it.
  void SetToolBarClass(const CRuntimeClass* barClass) { barClass_ = barClass; }
  const CRuntimeClass* GetToolBarClass() const { return barClass_; }
  void SetButtonSize(CSize size) { buttonSize_ = size; }
  CSize GetButtonSize() const { return buttonSize_; }
  void SetButtonMap(std::vector<SECButtonMapEntry> buttonMap) { buttonMap_ = std::move(buttonMap); }
  SECBtnImageMgr& GetImageManager() { return images_; }

  // Makes the bar's window on the frame below the bars defined before; null when the frame
  // has no window, the id is taken, the bar class makes no tool bar or the window cannot be
  // made.
  SECToolBar* DefineBar(UINT barId, LPCTSTR name, std::span<const UINT> commands, BOOL visible = TRUE);
  SECToolBar* GetBar(UINT barId) const;
  int GetBarCount() const { return static_cast<int>(bars_.size()); }
  SECToolBar* GetBarAt(int index) const { return bars_[index].get(); }
  void ShowBar(UINT barId, BOOL show);
  void SetBarCommands(UINT barId, std::span<const UINT> commands);

  // Hands the inform to every button of the command, on every bar.
  void InformBtns(UINT commandId, UINT code, void* data);

  void SaveState(LPCTSTR section) const;
  void LoadState(LPCTSTR section);

  // The tool-bar command: runs the show/hide dialog; answers IDOK, IDCANCEL or
  // kCustomizeToolBarsRequest.
  virtual INT_PTR OnToolBarCommand();

 private:
  void RecalcFrame() const;

  CFrameWnd* frame_;
  const CRuntimeClass* barClass_ = nullptr;
  CSize buttonSize_{24, 22};
  std::vector<SECButtonMapEntry> buttonMap_;
  SECBtnImageMgr images_;
  std::vector<std::unique_ptr<SECToolBar>> bars_;
};
