#pragma once
// The 2018 edition (Bremen, 18.12.2018): its descriptor and the callbacks it names.

#include <string_view>

#include "engine/FeeOrdinanceDescriptor.h"

namespace edition2018 {

const FeeOrdinanceDescriptor& Descriptor();

// The bitmap of a position command's tool-bar button (40100..40110); 0 for any other.
int PositionCommandId(int command);
// The edition's entry of a template position name, or null.
const KeywordEntry* FindKeyword(std::string_view name);

}  // namespace edition2018
