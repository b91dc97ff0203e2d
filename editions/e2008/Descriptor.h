#pragma once
// The first edition (Bremen, 17.09.2008): its descriptor.

#include "engine/FeeOrdinanceDescriptor.h"

namespace edition1 {

const FeeOrdinanceDescriptor& Descriptor();

}  // namespace edition1
