/*
 * Reads or writes every member of a layout through one routine, so loading always follows the same
 * field order as storing. Each unit is stored as its value followed by its unit, and plain
 * rectangles go top, left, bottom, right.
 */
#include "forms/UILayout.h"

#include "platform/mfc/Archive.h"

namespace {

void Exchange(CArchive& archive, CUIUnit& unit) {
  if (archive.IsStoring())
    archive << unit.value << unit.unit;
  else
    archive >> unit.value >> unit.unit;
}

void Exchange(CArchive& archive, CUIUnitRect& rect) {
  Exchange(archive, rect.left);
  Exchange(archive, rect.top);
  Exchange(archive, rect.right);
  Exchange(archive, rect.bottom);
}

void Exchange(CArchive& archive, LONG& value) {
  if (archive.IsStoring())
    archive << value;
  else
    archive >> value;
}

// Rectangles are stored top, left, bottom, right.
void Exchange(CArchive& archive, CRect& rect) {
  Exchange(archive, rect.top);
  Exchange(archive, rect.left);
  Exchange(archive, rect.bottom);
  Exchange(archive, rect.right);
}

}  // namespace

// The order of these calls is the archive format, so changing it breaks existing archives. The
// measured and placed rectangles are stored along with the settings.
void CUILayout::Serialize(CArchive& archive) {
  Exchange(archive, fontSize);
  // The face is exchanged directly between the font size and the size units.
  if (archive.IsStoring())
    archive << fontFace;
  else
    archive >> fontFace;
  Exchange(archive, size.width);
  Exchange(archive, size.height);
  Exchange(archive, margin);
  Exchange(archive, inset);
  Exchange(archive, frame);
  Exchange(archive, cell);
  Exchange(archive, columnWeight);
  Exchange(archive, rowWeight);
  if (archive.IsStoring())
    archive << alignment;
  else
    archive >> alignment;
  Exchange(archive, measured);
  Exchange(archive, placed);
}
