#pragma once
// SECToolBarsPage: the customise sheet's page "Symbolleisten", a check box per bar of the
// manager; changing a box enables Apply, and applying shows the ticked bars and hides the others.

#include <vector>

#include "platform/mfc/PropertyPage.h"

class SECToolBarManager;

class SECToolBarsPage : public CPropertyPage {
 public:
  // The page lists the bars the manager has now.
  explicit SECToolBarsPage(SECToolBarManager& manager);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  // A ticked or cleared box marks the page changed.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  SECToolBarManager& manager_;
  std::vector<BYTE> template_;
};
