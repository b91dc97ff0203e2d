#pragma once
// SECToolBar: a tool bar of the kit, a control bar holding a row of buttons. Its buttons are
// made from the button map through their class records; a command the map does not name
// gets a standard button. A click on an enabled button sends its command to the frame as a
// menu command would (so the frame's update handlers are asked first); at idle the buttons
// follow the frame's update handlers.
//
// A bar docks at one side of its frame (top by default), along that side: in a row at the
// top and bottom, in a column at the left and right. Dragging it by a place that is no
// button and letting go near another side of the frame's client area docks it there; let
// go elsewhere, it stays where it was (bars never float).

#include <memory>
#include <span>
#include <vector>

#include "platform/kit/StdBtn.h"
#include "platform/mfc/ControlBar.h"

// One entry of a button map: the button class of a command and the entry's data values.
struct SECButtonMapEntry {
  UINT commandId;
  const SECButtonClass* buttonClass;
  std::vector<UINT> data;
};

class SECToolBar : public CControlBar, public SECButtonBar {
  DECLARE_DYNCREATE(SECToolBar)

 public:
  // A child of the frame with the bar's id, docked at the top; the name is its window text.
  BOOL CreateBar(CWnd* frame, UINT barId, LPCTSTR name, CSize buttonSize, SECBtnImageMgr* images);
  // side: CBRS_ALIGN_TOP, _LEFT, _BOTTOM or _RIGHT. Rows at the top and bottom span the
  // frame; columns at the left and right lie between them. A bar that changes sides lies
  // inside the bars already there; the frame places its bars anew.
  void DockAt(DWORD side);
  DWORD GetDockSide() const { return m_dwStyle & CBRS_ALIGN_ANY; }
  BOOL IsHorizontal() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
  // Replaces the buttons by one per command, in this order.
  void SetButtons(std::span<const UINT> commands, std::span<const SECButtonMapEntry> buttonMap);

  int GetButtonCount() const { return static_cast<int>(slots_.size()); }
  SECStdBtn& GetButton(int index) const { return *slots_[index].button; }
  std::vector<UINT> GetCommands() const;
  BOOL IsButtonEnabled(int index) const { return slots_[index].enabled; }
  // The button's rectangle in the bar's client area.
  CRect GetButtonRect(int index) const;
  // The index of the button under the point, or -1.
  int HitTest(CPoint point) const;

  SECBtnImageMgr* GetImageManager() override { return images_; }
  HWND GetNotifyWnd() override;

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
  // The tool bar control's questions: the count, a button's command and state, its place.
  afx_msg LRESULT OnButtonCount(WPARAM, LPARAM);
  afx_msg LRESULT OnGetButton(WPARAM index, LPARAM button);
  afx_msg LRESULT OnGetItemRect(WPARAM index, LPARAM rect);

  DECLARE_MESSAGE_MAP()

 private:
  struct Slot {
    std::unique_ptr<SECStdBtn> button;
    BOOL enabled = TRUE;
  };
  class ButtonCmdUI;

  static constexpr int kBorder = 2;  // around the row of buttons
  // How far the mouse must move before letting go docks the bar.
  static constexpr int kDragThreshold = 4;

  void PlaceButtons();
  // The side of the frame's client area whose band (as deep as the bar) holds the point of
  // the bar's client area, the nearest edge first; 0 when none does.
  DWORD SideUnder(CPoint point) const;

  CSize buttonSize_{24, 22};
  SECBtnImageMgr* images_ = nullptr;
  std::vector<Slot> slots_;
  int pressed_ = -1;
  bool dragging_ = false;
  CPoint dragFrom_{0, 0};
};
