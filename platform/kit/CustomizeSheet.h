#pragma once
// SECToolBarSheet: the sheet that customises a frame's tool bars. It starts with the bars
// page of the manager; the frame may add pages of its own before showing it.

#include "platform/kit/ToolBarsPage.h"
#include "platform/mfc/PropertySheet.h"

class SECToolBarSheet : public CPropertySheet {
 public:
  SECToolBarSheet(SECToolBarManager& manager, LPCTSTR caption, CWnd* parent = nullptr);

  SECToolBarsPage& GetBarsPage() { return barsPage_; }

 private:
  SECToolBarsPage barsPage_;
};
