/*
 * Keeps an image list as a heap object holding the icon size and a vector of icon handles, which
 * the functions here create, fill, query and draw by index. Drawing always uses the list's own
 * size, and destroying the list never destroys the icons.
 */
#include "platform/comctl/ImageList.h"

#include <cstddef>
#include <vector>

struct IMAGELIST_ {
  int cx = 0;
  int cy = 0;
  std::vector<HICON> icons;
};

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int) {
  // A list with a non-positive width or height is never made; callers get null.
  if (cx <= 0 || cy <= 0) return nullptr;
  return new IMAGELIST_{cx, cy, {}};
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (!list) return FALSE;
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list ? static_cast<int>(list->icons.size()) : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  if (!list || !icon) return -1;
  // Index -1 appends and answers the new last index, so the first icon added gets 0.
  if (index == -1) {
    list->icons.push_back(icon);
    return ImageList_GetImageCount(list) - 1;
  }
  if (index < 0 || index >= ImageList_GetImageCount(list)) return -1;
  list->icons[static_cast<size_t>(index)] = icon;
  return index;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT) {
  // A null list has a count of 0, so drawing into it fails here before the list is touched.
  if (index < 0 || index >= ImageList_GetImageCount(list)) return FALSE;
  return DrawIconEx(dc, x, y, list->icons[static_cast<size_t>(index)], list->cx, list->cy, 0, nullptr, DI_NORMAL);
}
