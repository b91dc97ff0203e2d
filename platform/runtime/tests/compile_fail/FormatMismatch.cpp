// Must not compile: "%d" takes an integer, not a text. With QV_FORMAT_FITS defined the
// argument fits and the file compiles, which shows the failure comes from the check.
#include "platform/runtime/Format.h"

#ifdef QV_FORMAT_FITS
auto text = qv::Format("%d", 1);
#else
auto text = qv::Format("%d", "text");
#endif
