#pragma once
// CUIToolTips: the program's registry of control tooltips. A control whose description has
// a non-empty "ToolTip" gets one tooltip control per (form window, control window) pair,
// made when the control's creation ends and deleted when the control is destroyed. The
// tool is the control (by handle) held by the form, with the text of the property.

#include <cstddef>

class CToolTipCtrl;
class CUIWnd;

class CUIToolTips {
 public:
  // The pair's tooltip with the control added, or null when the control has no tip text.
  static CToolTipCtrl* Register(CUIWnd* form, CUIWnd* control);
  // Removes the control's tool and deletes the pair's tooltip.
  static void Unregister(CUIWnd* form, CUIWnd* control);
  // Deletes every tooltip left.
  static void RemoveAll();
  // The pair's tooltip; with create a missing one is made for the form.
  static CToolTipCtrl* GetToolTipCtrl(CUIWnd* form, CUIWnd* control, bool create);
  static size_t GetCount();
};
