#pragma once
// Names of the edition's data files ("QV" + code + month + year + "." + type) and the
// invoice-template folder they are found in.

#include <string_view>

#include "engine/EditionIdentity.h"
#include "platform/mfc/String.h"

// "QV%s%02d%02d.%s": the code is "LV" for ordinance kind 4, else the running edition's;
// month and two-digit year of the identity's date. Under the template folder the name is
// resolved there (see ResolveRechPath).
CString MakeKoFileName(EditionIdentity identity, std::string_view fileType, bool underTemplateFolder);

// Resolves a relative name against the invoice-template folder: the setting "RECHPATH",
// read once, else "$P/rechnung". The name becomes the path where the file exists, or the
// last path tried; true when it exists.
bool ResolveRechPath(CString& name);

// Tests read "RECHPATH" again.
void ForgetRechPathForTests();
