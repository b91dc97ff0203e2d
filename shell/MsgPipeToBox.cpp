/*
 * Turns a message packet into a choice-dialog request with caption, text, choices, an icon by
 * message kind and a help id, shows it once, and writes the answer into the packet and, when the
 * user asks, into the decision table.
 */
#include "shell/MsgPipeToBox.h"

#include "base/MsgPipe.h"
#include "platform/mfc/WinApp.h"
#include "platform/runtime/Format.h"
#include "platform/win32/Cursor.h"

namespace {

// Status lines, notes, info and acknowledgements share one icon; any kind not listed gets the
// exclamation icon.
int IconOfKind(int32_t kind) {
  switch (kind) {
    case MSG_STATUSLINE:
    case MSG_NOTE:
    case MSG_INFO:
    case MSG_ACK:
      return reinterpret_cast<intptr_t>(IDI_ASTERISK);
    case MSG_ERROR:
      return reinterpret_cast<intptr_t>(IDI_HAND);
    case MSG_QUESTION:
      return reinterpret_cast<intptr_t>(IDI_QUESTION);
    default:
      return reinterpret_cast<intptr_t>(IDI_EXCLAMATION);
  }
}

}  // namespace

int32_t CMsgPipeToBox::Put(CMSGPacket& packet) {
  // -1 marks an unanswered packet; any other answer returns at once without a dialog.
  if (packet.answer != -1) return packet.answer;
  ChoiceRequest request;
  request.caption = packet.caption;
  if (request.caption.IsEmpty()) {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pszAppName != nullptr) request.caption = app->m_pszAppName;
  }
  // A nonzero id is shown in the caption, e.g. id 17 gives "Title (id=17)".
  if (packet.messageId != 0) request.caption += qv::Format(" (id=%d)", packet.messageId);
  request.text = packet.text;
  request.choices = packet.choices.IsEmpty() ? CString("&OK") : packet.choices;
  request.defaultIndex = packet.defaultIndex;
  request.iconId = IconOfKind(packet.kind);
  request.helpId = packet.helpId;
  int remember = 0;
  // Without storeAllowed the dialog gets no remember flag, so remember stays 0 and nothing is
  // stored.
  if (packet.storeAllowed != 0) request.remember = &remember;

  const int answer = Show(request);
  // Storing also needs a nonzero message id, as the decision table entry is keyed by it.
  if (remember != 0 && packet.messageId != 0) {
    CTMsgPipeHandler::GetCurrent().GetDecisionTab().SetAt(
        {static_cast<uint32_t>(packet.messageId), CDecisionTab::TYPE_STORED, static_cast<int16_t>(answer)});
  }
  // Writing the answer back makes a later Put of the same packet return it without showing again.
  packet.answer = answer;
  return answer;
}

CMsgPipeToBox& GetMsgPipeToBox() {
  static CMsgPipeToBox sink;
  return sink;
}
