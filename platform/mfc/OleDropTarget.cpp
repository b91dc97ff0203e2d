/*
 * Turns the drag callbacks into the virtual handlers. Each callback resolves the registered
 * window, converts the screen point to client coordinates and lends the attached data to the
 * handler. m_dropEffect carries the last answer from enter or over into Drop.
 */
#include "platform/mfc/OleDropTarget.h"

#include "platform/mfc/Wnd.h"

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* window) {
  // m_hWnd is set only on success, so Revoke and the destructor touch only a window that this
  // target registered.
  if (!window || !::RegisterDragDrop(window->m_hWnd, this)) return FALSE;
  m_hWnd = window->m_hWnd;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (m_hWnd) ::RevokeDragDrop(m_hWnd);
  m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
void COleDropTarget::OnDragLeave(CWnd*) {}

CWnd* COleDropTarget::Window() const { return CWnd::FromHandle(m_hWnd); }

CPoint COleDropTarget::ClientPoint(POINT screen) const {
  ::ScreenToClient(m_hWnd, &screen);
  return CPoint(screen.x, screen.y);
}

void COleDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINT screen, DROPEFFECT* effect) {
  m_dataObject.Attach(data);
  // The handler's answer is masked by what the source allows: answering copy or move when the
  // source allows only copy leaves copy.
  m_dropEffect = OnDragEnter(Window(), &m_dataObject, keyState, ClientPoint(screen)) & *effect;
  *effect = m_dropEffect;
}

void COleDropTarget::DragOver(DWORD keyState, POINT screen, DROPEFFECT* effect) {
  m_dropEffect = OnDragOver(Window(), &m_dataObject, keyState, ClientPoint(screen)) & *effect;
  *effect = m_dropEffect;
}

void COleDropTarget::DragLeave() {
  OnDragLeave(Window());
  m_dataObject.Release();
}

void COleDropTarget::Drop(IDataObject* data, DWORD, POINT screen, DROPEFFECT* effect) {
  m_dataObject.Attach(data);
  const DROPEFFECT offered = m_dropEffect & *effect;
  // When the last answer, masked again by the source's effects, is none, OnDrop is skipped and
  // none is reported.
  const bool taken = offered != DROPEFFECT_NONE && OnDrop(Window(), &m_dataObject, offered, ClientPoint(screen));
  *effect = taken ? offered : DROPEFFECT_NONE;
  m_dataObject.Release();
  m_dropEffect = DROPEFFECT_NONE;
}
