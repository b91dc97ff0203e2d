#pragma once
// A component the ActiveX field hosts in place of an OCX: it makes its window from the
// field's description, lists its members as a type library would, reads and writes
// properties as text, runs methods with 32-bit integer arguments and reports a changed
// property by its dispatch id.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/win32/WindowTypes.h"

class CUICtrl;

struct AXMember {
  enum Kind : uint8_t { kFunction = 0, kVariable = 1 };
  // Invoke kinds of functions; variables have 0.
  enum Invoke : int32_t { kMethod = 1, kPropertyGet = 2, kPropertyPut = 4, kPropertyPutRef = 8 };

  std::string name;
  int32_t dispid = -1;
  uint8_t kind = kFunction;
  int32_t invokeKind = 0;
};

class AXComponent {
 public:
  using ChangeSink = std::function<void(int32_t dispid)>;

  virtual ~AXComponent() = default;

  // The component's window as a child of the parent; null when it cannot be made.
  virtual HWND Create(const CUICtrl& description, DWORD style, const RECT& rect, HWND parent, UINT id) = 0;
  // Functions first, then variables; none when the component has no type information.
  virtual std::optional<std::vector<AXMember>> Members() const = 0;
  virtual bool GetProperty(int32_t dispid, CString& text) = 0;
  virtual bool SetProperty(int32_t dispid, const CString& text) = 0;
  virtual bool InvokeMethod(int32_t dispid, std::span<const int32_t> arguments) = 0;

  void SetChangeSink(ChangeSink sink) { sink_ = std::move(sink); }

 protected:
  // Tells the hosting field that the property changed.
  void ReportChange(int32_t dispid) {
    if (sink_) sink_(dispid);
  }

 private:
  ChangeSink sink_;
};
