#pragma once
// The newest edition (Bremen, 18.12.2018): its descriptor and the callbacks it names.

#include <string_view>

#include "engine/FeeOrdinanceDescriptor.h"

namespace edition4 {

const FeeOrdinanceDescriptor& Descriptor();

// The bitmap of a position command's tool-bar button (40100..40110); 0 for any other.
int PositionCommandId(int command);
// The edition's entry of a template position name, or null.
const KeywordEntry* FindKeyword(std::string_view name);
// The edition has no split kinds of its own: code -3 names none, code -1 splits a new
// cost-bearer table in equal shares, and a bearer's share under a kind is 0.
int SplitCallback(int code, int kind, char* text);

}  // namespace edition4
