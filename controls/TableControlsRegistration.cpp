/*
 * Registers the table, table-drop and grid classes with the UI class factory under their names,
 * and sends the grid's long-operation status texts and abort questions to the current message
 * pipe.
 */
#include "controls/TableControlsRegistration.h"

#include "base/MsgPipe.h"
#include "controls/UIControlGrid.h"
#include "controls/UITableDrop.h"
#include "forms/UIClassFactory.h"
#include "platform/grid/GXLongOperation.h"

namespace {

// Status texts and the abort question of long grid operations go through the pipe.
class PipeLongOperationPrompt : public CGXLongOperationPrompt {
 public:
  void ShowStatus(const CString& text) override { CTMsgPipeHandler::GetCurrent().StatusText("%s", text.GetString()); }
  bool AskAbort(const CString& question) override {
    return CTMsgPipeHandler::GetCurrent().Ask(0, "%s", question.GetString()) == 0;
  }
};

}  // namespace

void RegisterTableControls() {
  // Static because only its address is handed over, and the object must stay alive after this call
  // returns.
  static PipeLongOperationPrompt prompt;
  SetGXLongOperationPrompt(&prompt);
  CUIClassFactory& factory = GetUIClassFactory();
  factory.RegisterClass(&CUITable::CreateUIObject, "CUITable");
  factory.RegisterClass(&CUITableDrop::CreateUIObject, "CUITableDrop");
  factory.RegisterClass(&CUIControlGrid::CreateUIObject, "CUIGrid");
}
