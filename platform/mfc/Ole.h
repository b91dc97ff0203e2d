#pragma once
// OLE for the program's threads. Drag and drop and the data objects need no set-up here,
// so initialising always succeeds; the program still calls it where a thread starts
// using them.

#include "platform/mfc/OleDataObject.h"
#include "platform/mfc/OleDataSource.h"
#include "platform/mfc/OleDropTarget.h"

inline BOOL AfxOleInit() { return TRUE; }
