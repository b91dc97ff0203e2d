#include "shell/TemplateCommand.h"

void OpenTemplateOfCommand(UINT /*commandId*/) {}
