#pragma once
// Drag and drop onto framework windows. Every framework window is a drop field
// (CZANDropFeld) with an OLE drop target (CZANDropTarget) registered for its window. A drag
// over a window is routed from that window up through all its parents: each drop field on
// the way is asked in turn and its answer becomes the effect so far. A container that is a
// CUIDropChildNotfiy is told when a payload was dropped on one of its children and nobody
// took it.

#include <cstdint>
#include <memory>

#include "platform/mfc/OleDropTarget.h"

class CProcessDropData;
class CWnd;

// One drag, from its entry to the drop or the leave.
class CZANDropInfo {
 public:
  CZANDropInfo(COleDataObject* data, DWORD keyState, CPoint point, HWND window)
      : data(data), keyState(keyState), point(point), window(window) {}
  CZANDropInfo(const CZANDropInfo&) = delete;
  CZANDropInfo& operator=(const CZANDropInfo&) = delete;
  // A payload still held (a holder vanished during the drag) goes with the drag.
  ~CZANDropInfo();

  COleDataObject* data;  // null after a leave
  DWORD keyState;
  DROPEFFECT effect = DROPEFFECT_NONE;  // so far
  DROPEFFECT dropEffect = DROPEFFECT_NONE;  // the effect the drop was given
  CPoint point;  // client coordinates of the window under the cursor
  CProcessDropData* payload = nullptr;  // read once, held by reference
  HWND window;
};

// The payload of the drag with one more reference, or null when the data holds none.
CProcessDropData* GetDropData(CZANDropInfo& info);
// One reference less; the payload is deleted with the last.
void ReleaseDropData(CZANDropInfo& info);

// The drop target of one window: routes the drag through the window and its parents.
class CZANDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  // Answers whether the drop was taken; a copy turns the window's field state to 2, a
  // link to 1, and the window hears that it was changed from outside.
  BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  void OnDragLeave(CWnd* window) override;

 private:
  std::unique_ptr<CZANDropInfo> info_;
};

// The drop part of a framework window. Each answer becomes the effect so far; the
// defaults pass on the effect so far.
class CZANDropFeld {
 public:
  CZANDropFeld();
  CZANDropFeld(const CZANDropFeld&) = delete;
  CZANDropFeld& operator=(const CZANDropFeld&) = delete;
  virtual ~CZANDropFeld();

  virtual DROPEFFECT DragEnter(CZANDropInfo* info);
  virtual DROPEFFECT DragOver(CZANDropInfo* info);
  virtual DROPEFFECT Drop(CZANDropInfo* info);
  virtual void DragLeave(CZANDropInfo* info);
  // Starts a drag from the field; nothing by default.
  virtual void StartDrag();

  BOOL RegisterDropTarget(CWnd* window) { return dropTarget_->Register(window); }
  void RevokeDropTarget() { dropTarget_->Revoke(); }

 private:
  std::unique_ptr<CZANDropTarget> dropTarget_;
};

// A container told about drops on its children.
class CUIDropChildNotfiy {
 public:
  virtual ~CUIDropChildNotfiy() = default;
  // A payload dropped on the child with the id was not taken; non-zero takes the drop.
  virtual int OnChildDrop(CZANDropInfo* info, int32_t ctrlId);
};

// The parent of a child window; null for a top-level window (a drag never reaches its owner).
HWND DropParentOf(HWND window);

// Drops the payload on the window as if it had been dragged there: answers whether the
// drop was taken. Nothing is dropped on a null window or a document view.
bool DropDataOnWindow(CWnd* window, CProcessDropData* payload);
