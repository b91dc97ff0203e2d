/*
 * Builds the tool bar customising sheet with the manager's bars page added first.
 */
#include "platform/kit/CustomizeSheet.h"

SECToolBarSheet::SECToolBarSheet(SECToolBarManager& manager, LPCTSTR caption, CWnd* parent)
    : CPropertySheet(caption, parent), barsPage_(manager) {
  AddPage(&barsPage_);
}
