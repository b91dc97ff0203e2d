/*
 * Implements the GDI wrappers over a handle map kept separately for each thread. Create and Load
 * calls hand their new handle to Attach, which registers the object as the handle's permanent
 * owner. DeleteObject and the destructor detach the object and destroy the kernel object, while
 * FromHandle lookups fall back to temporaries that the map owns until DeleteTempMap.
 */
#include "platform/mfc/GdiObject.h"

#include <memory>

#include "platform/mfc/HandleMap.h"
#include "platform/win32/ResourceImages.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace {

CHandleMap<CGdiObject, HGDIOBJ>& GdiMap() {
  // Because the map is thread_local, a thread sees only the objects attached on it. The member
  // pointer lets the map set m_hObject itself.
  thread_local CHandleMap<CGdiObject, HGDIOBJ> map(&CGdiObject::m_hObject);
  return map;
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

template <class T>
T* CGdiObject::FromHandleAs(HGDIOBJ handle) {
  if (auto* permanent = dynamic_cast<T*>(FromHandlePermanent(handle))) return permanent;
  return static_cast<T*>(GdiMap().FromHandle(handle, [] { return std::make_unique<T>(); }));
}

CGdiObject* CGdiObject::FromHandlePermanent(HGDIOBJ handle) { return GdiMap().FromHandlePermanent(handle); }

void CGdiObject::DeleteTempMap() { GdiMap().DeleteTemporaries(); }

BOOL CGdiObject::Attach(HGDIOBJ handle) { return GdiMap().Attach(this, handle); }

HGDIOBJ CGdiObject::Detach() { return GdiMap().Detach(this); }

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach runs first, so the map forgets the handle and m_hObject is null before the kernel
  // object goes. A temporary has already lost its handle, so its destructor stops at the null
  // check.
  return ::DeleteObject(Detach());
}

CFont* CFont::FromHandle(HFONT font) { return FromHandleAs<CFont>(font); }

BOOL CFont::CreateFontIndirect(const LOGFONT* font) { return Attach(::CreateFontIndirect(font)); }

int CFont::GetLogFont(LOGFONT* font) const { return ::GetObject(m_hObject, sizeof(LOGFONT), font); }

CBrush* CBrush::FromHandle(HBRUSH brush) { return FromHandleAs<CBrush>(brush); }

BOOL CBrush::CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }

CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return FromHandleAs<CBitmap>(bitmap); }

BOOL CBitmap::LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmap(nullptr, name)); }

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }

BOOL CBitmap::CreateCompatibleBitmap(HDC dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc, width, height));
}
