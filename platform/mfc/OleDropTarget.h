#pragma once
// COleDropTarget: makes a window a place to drop on. Register hands it to the kernel for
// the window; during a drag the virtual handlers get the window, the drag's data, the key
// state and the point in the window's client coordinates. What OnDragOver answers last
// decides whether the drop happens: DROPEFFECT_NONE ends the drag with OnDragLeave
// instead of OnDrop. The defaults accept nothing.

#include "platform/mfc/Geometry.h"
#include "platform/mfc/OleDataObject.h"

class CWnd;

class COleDropTarget : private IDropTarget {
 public:
  COleDropTarget() = default;
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;
  // Revokes a registration still standing.
  ~COleDropTarget() override;

  // FALSE when the window is not one, or already has a target.
  BOOL Register(CWnd* window);
  void Revoke();

  virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  // effect: what OnDragOver answered last. Answers whether the drop was taken.
  virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);
  virtual void OnDragLeave(CWnd* window);

 protected:
  HWND m_hWnd = nullptr;

 private:
  void DragEnter(IDataObject* data, DWORD keyState, POINT screen, DROPEFFECT* effect) override;
  void DragOver(DWORD keyState, POINT screen, DROPEFFECT* effect) override;
  void DragLeave() override;
  void Drop(IDataObject* data, DWORD keyState, POINT screen, DROPEFFECT* effect) override;

  CWnd* Window() const;
  CPoint ClientPoint(POINT screen) const;

  COleDataObject m_dataObject;  // attached from the entry to the drop or the leave
  DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
};
