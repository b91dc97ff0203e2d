#include "engine/NekoListe.h"

CString GetNebenkostenAnsatzText() { return {}; }
