// Must not compile: the Cyrillic letter has no byte in code page 1252.
#include "platform/runtime/Literal.h"

using namespace qv::literals;

auto text = "Ж"_cp;
