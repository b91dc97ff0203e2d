#pragma once
// The descriptor fields the second and the first edition share with the newest edition:
// identity but the date, template size, time rounding, split kinds and the incidental-cost
// switch. The editions' own menus, bitmaps, keywords and copy hooks are set beside them.

#include "engine/FeeOrdinanceDescriptor.h"

namespace edition2 {

void SetCommonFields(FeeOrdinanceDescriptor& descriptor);
// No split kinds of its own: code -3 names none, code -1 splits a new cost-bearer table in
// equal shares, and a bearer's share under a kind is 0.
int SplitCallback(int code, int kind, char* text);

}  // namespace edition2
