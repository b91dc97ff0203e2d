/*
 * Registers a tool-bar resource's images with the manager, first checking that the bitmap strip of
 * the same number holds one square image per command that is no separator.
 */
#include "platform/kit/ToolBarResourceLoader.h"

#include <algorithm>

#include "platform/win32/GdiObjects.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/ToolBarResource.h"

BOOL LoadToolBarResource(SECToolBarManager& manager, UINT resourceId) {
  const std::vector<UINT>* commands = qv::FindToolBarResource(resourceId);
  if (!commands) return FALSE;
  const HBITMAP strip = ::LoadBitmap(::GetModuleHandle(nullptr), MAKEINTRESOURCE(resourceId));
  if (!strip) return FALSE;
  BITMAP size;
  const bool measured = ::GetObject(strip, sizeof size, &size) == sizeof size;
  ::DeleteObject(strip);  // only the images' places are kept
  const auto images = static_cast<LONG>(std::count_if(commands->begin(), commands->end(), [](UINT id) { return id != 0; }));
  // E.g. a strip 16 high for 5 commands, one a separator, must be 64 wide.
  if (!measured || size.bmWidth != size.bmHeight * images) return FALSE;
  int index = 0;
  for (const UINT command : *commands)
    if (command != 0) manager.GetImageManager().AddImage(command, static_cast<int>(resourceId << 16) | index++);
  return TRUE;
}
