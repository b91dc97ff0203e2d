#pragma once
// The bars of a tool-bar manager as a column of check boxes (ticked: the bar shows), for
// the show/hide dialog and the customise sheet's bars page.

#include <span>
#include <string_view>
#include <vector>

#include "platform/win32/WindowTypes.h"

class SECToolBarManager;

namespace qv::kit {

// The check box of the manager's n-th bar has the id kFirstBarCheckId + n.
inline constexpr UINT kFirstBarCheckId = 1000;

struct BarListButton {
  UINT id;
  std::string_view text;
};

// An in-memory dialog template: one check box per bar, named by the bar's window text, then
// the buttons in a row below them.
std::vector<BYTE> BarListTemplate(DWORD style, const char* title, const SECToolBarManager& manager,
                                  std::span<const BarListButton> buttons);
// Ticks the boxes of the bars that show.
void ShowBarChecks(HWND dialog, const SECToolBarManager& manager);
// Shows the bars whose boxes are ticked and hides the others.
void ApplyBarChecks(HWND dialog, SECToolBarManager& manager);

}  // namespace qv::kit
