#pragma once
// The text of a failed database call, made from the session's error records.

#include <span>

#include "platform/db/DbSession.h"
#include "platform/mfc/String.h"

// "<source> [<code>]:\n<message>\n" for each record; "unknown error" without any.
CString ProviderErrorText(std::span<const qv::DbError> errors);

// Shows that text as an error through the calling thread's message handler.
void ShowProviderError(std::span<const qv::DbError> errors);
