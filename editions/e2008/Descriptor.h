#pragma once
// The 2008 edition (Bremen, 17.09.2008): its descriptor.

#include "engine/FeeOrdinanceDescriptor.h"

namespace edition2008 {

const FeeOrdinanceDescriptor& Descriptor();

}  // namespace edition2008
