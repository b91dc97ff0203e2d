#pragma once
// The template commands of the main frame: the installation file and the document
// templates, opened with the program the desktop associates with them.

#include "platform/runtime/WinTypes.h"

// Opens the file of command 40220-40233 with the desktop; shows the errors itself.
void OpenTemplateOfCommand(UINT commandId);
