#pragma once
// The cost bearer's credit limit: before a document is handed over, what the bearer owes
// on finished procedures plus this document must stay within the limit stored with the
// bearer's address, or the user is asked.

#include <cstdint>

#include "platform/mfc/String.h"

// The limit of the address in hundredths of a euro (QVAdresse."Kreditrahmen"); 0 for none,
// also for NULL or an address that is not found.
int64_t GetCreditLimit(int32_t addressId);

// True when the document may be written without asking: an order confirmation (kind 4),
// no limit, or the bookings of the bearer's finished procedures (the document's own
// number left out) plus the amount (hundredths) within the limit.
bool CheckCreditLimit(int kind, int32_t addressId, int32_t invoiceNumber, int64_t amount);

// The bearer's name for the credit question: "Name1", or with the newer address layout
// first and last name, else the company.
CString GetKreditrahmenName(int32_t addressId);
