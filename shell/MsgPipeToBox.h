#pragma once
// The message pipe's sink for warnings, errors, questions and acknowledgements: shows
// the message in the choice dialog and, when asked, remembers the chosen answer for later
// messages of the same id.

#include "base/MsgPipeBase.h"
#include "shell/ChoiceDlg.h"

class CMsgPipeToBox : public CMsgPipeBase {
 public:
  static constexpr int32_t kChannel = 4;
  static constexpr int32_t kKindMask = 92;  // warning, error, question, acknowledgement
  static constexpr int32_t kOrderKey = 100;

  CMsgPipeToBox() : CMsgPipeBase(kChannel) {}

  // An answered packet is returned as it is and shows nothing.
  int32_t Put(CMSGPacket& packet) override;

  // Null: the framework's default owner.
  void SetOwner(CWnd* owner) { owner_ = owner; }

 protected:
  // Shows the dialog and answers the chosen index.
  virtual int Show(const ChoiceRequest& request) { return ShowChoiceDialog(owner_, request); }

 private:
  CWnd* owner_ = nullptr;
};

// The process's sink; the application registers it while it runs.
CMsgPipeToBox& GetMsgPipeToBox();
