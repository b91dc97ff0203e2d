#pragma once
// CFlurReader: reads the parcels of an area calculation that the CAD program left on the
// clipboard ("TYP=Pictor Flaechenberechnung", then lines "FL=<designation>,<area>") into
// the parcel rows from a start row on. The area is kept in hundredths, the value is
// area × the unit value of the order's land.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ClipboardTextParser.h"
#include "editions/common/PositionLayout.h"

namespace editions {

class CFlurReader : public CClipboardTextParser {
 public:
  // unitValue: the land value per unit of area, in whole units.
  CFlurReader(std::vector<flurStueckTyp>& rows, size_t startRow, int64_t unitValue);

  // Reads the clipboard into the rows; false, with a message, when it holds no area
  // calculation. A parcel left over when the rows are full is reported.
  bool Read();
  bool OnLine(const CString& line) override;

  size_t GetParcelCount() const { return next_ - startRow_; }

 private:
  std::vector<flurStueckTyp>& rows_;
  size_t startRow_;
  size_t next_;
  int64_t unitValue_;
};

}  // namespace editions
