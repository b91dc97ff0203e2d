/*
 * Routes OLE drag-and-drop events to the drop fields of the window under the cursor and of each
 * parent it is a child of. CZANDropTarget keeps one CZANDropInfo from OnDragEnter until
 * OnDragLeave or OnDrop; each event climbs from the entry window, and every field gets the effect
 * the field below it answered, so the highest field has the last word. The dropped payload is read
 * lazily from the data object and counted per GetDropData and ReleaseDropData pair.
 * DropDataOnWindow plays a whole entry and drop with a given payload.
 */
#include "forms/ZANDropFeld.h"

#include "forms/MyOleDataSource.h"
#include "forms/ProcessDropData.h"
#include "forms/UIWnd.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/View.h"
#include "platform/win32/Window.h"

namespace {

CZANDropFeld* DropFeldOf(HWND window) { return dynamic_cast<CZANDropFeld*>(CUIWndFromHwnd(window)); }

// Asks every drop field from the window up to its top-level window.
template <class Ask>
void Climb(HWND window, Ask ask) {
  while (window) {
    const HWND parent = DropParentOf(window);
    if (CZANDropFeld* field = DropFeldOf(window)) ask(*field);
    window = parent;
  }
}

// Windows the framework does not route: a drag there gets the plain target's answers.
bool IsRouted(const CWnd* window) { return window && !window->IsKindOf(RUNTIME_CLASS(CView)); }

}  // namespace

HWND DropParentOf(HWND window) {
  // A window without WS_CHILD ends the climb, since GetParent would answer its owner instead.
  return (::GetWindowLong(window, GWL_STYLE) & WS_CHILD) ? ::GetParent(window) : nullptr;
}

// The info deletes the payload whatever its count still is.
CZANDropInfo::~CZANDropInfo() { delete payload; }

CProcessDropData* GetDropData(CZANDropInfo& info) {
  if (info.payload) {
    // A second request returns the same payload and raises the count; each request is paired with
    // one ReleaseDropData.
    ++info.payload->refCount;
    return info.payload;
  }
  if (!info.data) return nullptr;
  const std::unique_ptr<CFile> file = info.data->GetFileData(GetDropDataFormat());
  if (!file) return nullptr;
  CObject* read = nullptr;
  try {
    // The class is checked before anything is made: data naming another class makes nothing.
    CArchive archive(file.get(), CArchive::load);
    read = archive.ReadNewObject(RUNTIME_CLASS(CProcessDropData));
  } catch (CException* e) {
    // MFC exceptions are thrown by pointer and freed with Delete.
    e->Delete();
    return nullptr;
  }
  info.payload = static_cast<CProcessDropData*>(read);
  info.payload->refCount = 1;
  info.payload->AttachDataObject(info.data);
  return info.payload;
}

void ReleaseDropData(CZANDropInfo& info) {
  // Example: two GetDropData calls give a count of 2; the first release leaves 1 and keeps it, the
  // second reaches 0 and deletes it.
  if (!info.payload || --info.payload->refCount > 0) return;
  delete info.payload;
  info.payload = nullptr;
}

// The target.

DROPEFFECT CZANDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
  // Views and null windows get the default answer and no info, so the later events answer
  // DROPEFFECT_NONE or FALSE.
  if (!IsRouted(window)) return COleDropTarget::OnDragEnter(window, data, keyState, point);
  info_ = std::make_unique<CZANDropInfo>(data, keyState, point, window->m_hWnd);
  // The default field handlers pass the effect through unchanged, so a window without an
  // overriding field keeps the effect the info started with.
  Climb(window->m_hWnd, [&](CZANDropFeld& field) { info_->effect = field.DragEnter(info_.get()); });
  return info_->effect;
}

DROPEFFECT CZANDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) {
  if (!info_) return DROPEFFECT_NONE;
  info_->data = data;
  info_->keyState = keyState;
  info_->point = point;
  // The climb starts from the window where the drag entered, not from the window argument.
  Climb(info_->window, [&](CZANDropFeld& field) { info_->effect = field.DragOver(info_.get()); });
  return info_->effect;
}

void CZANDropTarget::OnDragLeave(CWnd*) {
  if (!info_) return;
  // The fields see no data object while they are told about the leave.
  info_->data = nullptr;
  Climb(info_->window, [&](CZANDropFeld& field) { field.DragLeave(info_.get()); });
  info_.reset();
}

BOOL CZANDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  if (!info_) return FALSE;
  info_->data = data;
  info_->effect = effect;
  info_->dropEffect = effect;
  info_->point = point;
  const HWND window = info_->window;
  CUIWnd* object = CUIWndFromHwnd(window);
  // The matching Release below comes after the state is updated.
  if (object) object->AddRef();  // the drop may close the window
  const uint8_t stateBefore = object ? object->GetFieldState() : 0;
  Climb(window, [&](CZANDropFeld& field) { info_->effect = field.Drop(info_.get()); });
  const DROPEFFECT result = info_->effect;
  info_.reset();
  if (object) {
    if (result == DROPEFFECT_COPY || result == DROPEFFECT_LINK) {
      // A copy sets state 2 and a link 1; a move or any other effect leaves the state to the
      // fields.
      object->SetFieldState(result == DROPEFFECT_COPY ? 2 : 1);
      object->NotifyChild(kNotifyChangedOutside);
    }
    // One repaint for what the whole drop changed.
    if (object->GetFieldState() != stateBefore) object->SetUIFlags(kUIRepaint);
    object->Release();
  }
  // Example: a field answering DROPEFFECT_MOVE makes this TRUE without touching the field state.
  return result != DROPEFFECT_NONE;
}

// The drop field.

CZANDropFeld::CZANDropFeld() : dropTarget_(std::make_unique<CZANDropTarget>()) {}

CZANDropFeld::~CZANDropFeld() = default;

// The default handlers answer the effect they were handed, and DROPEFFECT_NONE for a null info.
DROPEFFECT CZANDropFeld::DragEnter(CZANDropInfo* info) { return info ? info->effect : DROPEFFECT_NONE; }
DROPEFFECT CZANDropFeld::DragOver(CZANDropInfo* info) { return info ? info->effect : DROPEFFECT_NONE; }
DROPEFFECT CZANDropFeld::Drop(CZANDropInfo* info) { return info ? info->effect : DROPEFFECT_NONE; }
void CZANDropFeld::DragLeave(CZANDropInfo*) {}
void CZANDropFeld::StartDrag() {}

int CUIDropChildNotfiy::OnChildDrop(CZANDropInfo*, int32_t) { return 0; }

bool DropDataOnWindow(CWnd* window, CProcessDropData* payload) {
  if (!IsRouted(window) || !payload) return false;
  CMyOleDataSource source(*payload);
  COleDataObject data;
  data.Attach(&source);
  CZANDropTarget target;
  // No keys and the point (0, 0): the fields alone decide the effect offered to the drop.
  const DROPEFFECT effect = target.OnDragEnter(window, &data, 0, CPoint(0, 0));
  // What the drop itself decided, not what the entry promised.
  return target.OnDrop(window, &data, effect, CPoint(0, 0)) != FALSE;
}
