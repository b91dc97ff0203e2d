/*
 * Sends a dialog's check message as an error through the current message pipe.
 */
#include "calc/edition/PositionDialog.h"

#include "base/MsgPipe.h"

namespace edition4 {

void ShowCheckError(std::string_view text) { CTMsgPipeHandler::GetCurrent().Error("%s", text); }

}  // namespace edition4
