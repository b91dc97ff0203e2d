#pragma once
// Drag and drop into windows. A window takes part by registering a drop target; a drag
// reaches the target of the window under the point, or of its nearest ancestor with one,
// as DragEnter and DragOver, then Drop, or DragLeave when the target refused. The display
// back end and the automation endpoint deliver files dropped from other programs with
// qv::input::DropFiles; the files come as CF_HDROP data (a DROPFILES block, read with
// DragQueryFile).

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Clipboard.h"
#include "platform/win32/WindowTypes.h"

using CLIPFORMAT = WORD;
using DROPEFFECT = DWORD;
using HDROP = HGLOBAL;

inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
inline constexpr DROPEFFECT DROPEFFECT_LINK = 4;

// The data a drag carries, by clipboard format.
class IDataObject {
 public:
  virtual ~IDataObject() = default;
  // A new global memory block with the data, which the caller frees; null when the
  // format is not offered or cannot be made.
  virtual HGLOBAL GetData(CLIPFORMAT format) = 0;
  virtual BOOL QueryGetData(CLIPFORMAT format) = 0;
  // The formats offered, in the order they were added.
  virtual std::vector<CLIPFORMAT> EnumFormats() = 0;
};

// A window's part in drag and drop. Points are screen coordinates. effect comes in as the
// effects the source allows and goes out as the effect the target would take.
class IDropTarget {
 public:
  virtual ~IDropTarget() = default;
  virtual void DragEnter(IDataObject* data, DWORD keyState, POINT screen, DROPEFFECT* effect) = 0;
  virtual void DragOver(DWORD keyState, POINT screen, DROPEFFECT* effect) = 0;
  virtual void DragLeave() = 0;
  virtual void Drop(IDataObject* data, DWORD keyState, POINT screen, DROPEFFECT* effect) = 0;
};

// FALSE when the window does not exist or already has a target. The target must stay
// alive until it is revoked.
BOOL RegisterDragDrop(HWND window, IDropTarget* target);
BOOL RevokeDragDrop(HWND window);

// The header of CF_HDROP data; the names follow at pFiles, each ending with a zero, the
// list with one more zero. Names are 1252 text (fWide 0).
struct DROPFILES {
  DWORD pFiles = 0;
  POINT pt{};
  BOOL fNC = FALSE;
  BOOL fWide = FALSE;
};

// index 0xFFFFFFFF: the number of files. With a null buffer: the length of the name.
// Otherwise copies at most size - 1 bytes of the name and a zero; answers the bytes
// copied. 0 for an index beyond the list or a damaged block.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Frees the block.
void DragFinish(HDROP drop);

namespace qv {

// CF_HDROP data naming the files (1252 text), with pt as the drop point.
HGLOBAL MakeFileDropData(const std::vector<std::string>& names, POINT pt);

}  // namespace qv

namespace qv::input {

// A drag from another program moving over the windows, step by step: Enter when it
// comes in, Over as it moves (leaving one target and entering another on the way),
// then Drop, or Leave when it goes out or is cancelled. The data and the allowed
// effects stay the same throughout; the data must outlive the drag. Each step answers
// the effect the target under the point would take (none without a target).
class OutsideDrag {
 public:
  OutsideDrag(IDataObject* data, DROPEFFECT allowed) : data_(data), allowed_(allowed) {}
  ~OutsideDrag() { Leave(); }
  OutsideDrag(const OutsideDrag&) = delete;
  OutsideDrag& operator=(const OutsideDrag&) = delete;

  DROPEFFECT Enter(POINT screen) { return Over(screen); }
  DROPEFFECT Over(POINT screen);
  void Leave();
  DROPEFFECT Drop(POINT screen);

 private:
  // Whether the target is still registered for its window; a target may revoke itself in any call.
  bool TargetStays();

  IDataObject* data_;
  DROPEFFECT allowed_;
  HWND window_ = nullptr;
  IDropTarget* target_ = nullptr;
  DROPEFFECT effect_ = DROPEFFECT_NONE;
};

// The CF_HDROP data of files from another program, paths given in UTF-8; null when
// none remains (see DropFiles).
std::unique_ptr<IDataObject> FileDragData(const std::vector<std::string>& paths, POINT pt);

// A drag carrying the data released at a point of the window's client area (a left
// button drag that allows the effects given). Answers the effect the target took,
// DROPEFFECT_NONE when it refused or no window there has a target.
DROPEFFECT DropData(HWND window, POINT client, IDataObject* data, DROPEFFECT allowed);

// Files dropped from another program (copy, move or link allowed). Paths arrive in UTF-8;
// one that code page 1252 cannot spell, or one longer than 259 bytes in 1252, is left
// out, since it would name another file or be kept cut.
// Nothing is dropped when no path remains.
DROPEFFECT DropFiles(HWND window, POINT client, std::vector<std::string> paths);

}  // namespace qv::input
