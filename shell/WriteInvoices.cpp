#include "shell/WriteInvoices.h"

void WriteInvoices(UINT /*commandId*/, bool& /*documentFlag*/) {}
