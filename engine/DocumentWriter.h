#pragma once
// Writes one document of the current calculation for one cost bearer and hands it to the
// host: the print dialog, the procedure "DRUCKEN" into "rechnung", the balance and credit
// checks, the booking file "buchung", the hand-over message and the wait until the host
// has booked it. Also the preview, "ANZEIGEN" into a text.

#include <cstdint>

#include "platform/mfc/String.h"

// kind: 0 final, 1 secondary, 2 partial, 3 offer, 4 confirmation, 5 delivery note.
// Answers the bearer index as finally used when the document was written and booked, 0
// when the run over the bearers must stop (cancelled, refused or failed).
int WriteInvoiceForBearer(int bearer, int64_t shareSum, bool oldUstRate, int kind, bool preview);

// The preview in code page 850 with "\n" line ends; empty after a failed run. Answers 1.
int RenderAnsatzAnzeige(CString& text);
