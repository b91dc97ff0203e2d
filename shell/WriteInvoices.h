#pragma once
// The document and preview commands of the main frame: one document per cost bearer with
// a share, written by the engine, around the hand-over to the host.

#include <cstdint>
#include <functional>

#include "platform/runtime/WinTypes.h"

// Runs document or preview command `commandId` (40003-40039). The frame validated the main form before.
// documentFlag: the frame's document flag (cleared at the start, set when a document was written).
void WriteInvoices(UINT commandId, bool& documentFlag);

// Writes (or previews) the document of one bearer; answers the bearer to continue from,
// 0 to stop. The engine's WriteInvoiceForBearer unless a test installs its own (null
// brings the engine's back).
using BearerDocumentWriter = std::function<int(int bearer, int64_t shareSum, bool oldUstRate, int kind, bool preview)>;
void SetBearerDocumentWriter(BearerDocumentWriter writer);
