/*
 * Registers the window classes of the tooltip, status bar, tab, list view, up-down, trackbar and
 * rich edit controls by calling each one's own registration function, so windows of these classes
 * can then be created.
 */
#include "platform/comctl/CommonControlRegistration.h"

#include "platform/comctl/ListViewControl.h"
#include "platform/comctl/RichEditControl.h"
#include "platform/comctl/StatusBarControl.h"
#include "platform/comctl/TabControl.h"
#include "platform/comctl/TooltipControl.h"
#include "platform/comctl/TrackbarControl.h"
#include "platform/comctl/UpDownControl.h"

namespace qv {

void RegisterCommonControls() {
  RegisterTooltipControl();
  RegisterStatusBarControl();
  RegisterTabControl();
  RegisterListViewControl();
  RegisterUpDownControl();
  RegisterTrackbarControl();
  RegisterRichEditControl();
}

}  // namespace qv
