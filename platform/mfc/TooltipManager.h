#pragma once
// CTooltipManager: creates and deletes the framework's tooltip controls. A tooltip it
// creates belongs to it: give it back with DeleteToolTip, which destroys the window (if
// still there, as the parent's destruction takes it along) and frees the object.

#include "platform/mfc/ToolTipCtrl.h"

// Tooltip types; every type gets the same kernel tooltip.
inline constexpr UINT AFX_TOOLTIP_TYPE_DEFAULT = 0x0001;
inline constexpr UINT AFX_TOOLTIP_TYPE_TOOLBAR = 0x0002;
inline constexpr UINT AFX_TOOLTIP_TYPE_BUTTON = 0x0004;
inline constexpr UINT AFX_TOOLTIP_TYPE_ALL = 0xFFFF;

class CTooltipManager {
 public:
  // A new, active tooltip for the parent's tools in tip; FALSE (tip null) without a parent
  // window or when the window cannot be made.
  static BOOL CreateToolTip(CToolTipCtrl*& tip, CWnd* parent, UINT type = AFX_TOOLTIP_TYPE_DEFAULT);
  // Destroys and frees the tooltip and nulls tip; nothing for null.
  static void DeleteToolTip(CToolTipCtrl*& tip);
};
