#pragma once
// The document and preview commands of the main frame: one document per cost bearer with
// a share, written by the engine, around the hand-over to the host.

#include "platform/runtime/WinTypes.h"

// Runs document or preview command `commandId` (40003-40039). The frame validated the main form before.
// documentFlag: the frame's document flag (cleared at the start, set when a document was written).
void WriteInvoices(UINT commandId, bool& documentFlag);
