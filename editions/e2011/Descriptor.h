#pragma once
// The 2011 edition (Bremen, 25.05.2011): its descriptor.

#include "engine/FeeOrdinanceDescriptor.h"

namespace edition2011 {

const FeeOrdinanceDescriptor& Descriptor();

}  // namespace edition2011
