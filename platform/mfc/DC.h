#pragma once
// CDC: a framework object over a kernel device context, with the per-thread handle map of
// HandleMap.h. An attached context is deleted with the object; FromHandle wraps one
// without taking it over (the contexts handlers are given).

#include "platform/mfc/GdiObject.h"
#include "platform/win32/DeviceContext.h"

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)

 public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  ~CDC() override;

  static CDC* FromHandle(HDC dc);
  static CDC* FromHandlePermanent(HDC dc);
  static void DeleteTempMap();

  BOOL Attach(HDC dc);
  HDC Detach();
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }

  CFont* SelectObject(CFont* font);
  COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
  COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }

  HDC m_hDC = nullptr;
};
