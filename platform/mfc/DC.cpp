/*
 * Gives each device context handle one CDC per thread through a handle map. FromHandle makes
 * temporary wrappers that DeleteTempMap frees, while Attach and Detach tie a context to an object
 * the caller owns.
 */
#include "platform/mfc/DC.h"

#include <memory>

#include "platform/mfc/HandleMap.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

CHandleMap<CDC, HDC>& DcMap() {
  // thread_local gives each thread its own map, so a wrapper is found only on the thread that made
  // it.
  thread_local CHandleMap<CDC, HDC> map(&CDC::m_hDC);
  return map;
}

}  // namespace

CDC::~CDC() {
  // Detach first removes the map entry; only an attached context is then deleted.
  if (m_hDC) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc) {
  // An unknown handle gets a new temporary CDC, which lives until DeleteTempMap.
  return DcMap().FromHandle(dc, [] { return std::make_unique<CDC>(); });
}

CDC* CDC::FromHandlePermanent(HDC dc) { return DcMap().FromHandlePermanent(dc); }

void CDC::DeleteTempMap() { DcMap().DeleteTemporaries(); }

BOOL CDC::Attach(HDC dc) { return DcMap().Attach(this, dc); }

HDC CDC::Detach() { return DcMap().Detach(this); }

CFont* CDC::SelectObject(CFont* font) {
  // The previous font comes back wrapped by CFont::FromHandle.
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
