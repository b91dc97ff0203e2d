#pragma once
// CGdiObject, CFont, CBrush and CBitmap: framework objects over the kernel's GDI handles, with the
// per-thread handle map of HandleMap.h. An attached object deletes its GDI object when it
// is destroyed; FromHandle wraps a handle without taking it over.

#include "platform/mfc/Object.h"
#include "platform/win32/GdiObjects.h"

class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)

 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  ~CGdiObject() override;

  static CGdiObject* FromHandlePermanent(HGDIOBJ handle);
  static void DeleteTempMap();

  BOOL Attach(HGDIOBJ handle);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  HGDIOBJ m_hObject = nullptr;

 protected:
  // The permanent object of a handle when it is a T, else a temporary T. A handle is a font,
  // a brush or a bitmap, so its temporary always has the class asked for.
  template <class T>
  static T* FromHandleAs(HGDIOBJ handle);
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)

 public:
  static CFont* FromHandle(HFONT font);
  BOOL CreateFontIndirect(const LOGFONT* font);
  int GetLogFont(LOGFONT* font) const;
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)

 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  static CBrush* FromHandle(HBRUSH brush);
  BOOL CreateSolidBrush(COLORREF colour);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  static CBitmap* FromHandle(HBITMAP bitmap);
  // The program's bitmap of that name or number (ResourceImages.h).
  BOOL LoadBitmap(LPCTSTR name);
  BOOL LoadBitmap(UINT id);
  BOOL CreateCompatibleBitmap(HDC dc, int width, int height);
  int GetBitmap(BITMAP* bitmap) const { return ::GetObject(m_hObject, sizeof(BITMAP), bitmap); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
