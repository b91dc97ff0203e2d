#pragma once
// CUIAXCtrl: a hosted component as a form field. The description's text names the
// component; its property "VALUE" names the member that is the field's value. The field
// builds a dispatch table of the component's members by name, reads and writes the value
// as text, tells the form when the component reports a change of the value, and calls
// the component's "RefreshSize" whenever the window moves or changes size.
//
// A name no component is registered under shows an error and a grey placeholder in the
// field's place, so the form still opens; the placeholder has no value.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "controls/AXComponent.h"
#include "forms/UIWndOf.h"

class CUIAXCtrl : public CUIWndOf<CWnd> {
  DECLARE_DYNCREATE(CUIAXCtrl)

 public:
  struct _dispatch_tab_entry {
    CString name;
    int32_t dispid = -1;
    uint8_t kind = AXMember::kFunction;
    int32_t invokeKind = 0;
    int32_t notify = 0;  // 1: ModifyComplete, 2: Modify when the component reports a change
  };

  struct DispatchTable {
    CString valueProperty;
    int32_t valueDispid = 0;
    bool setting = false;  // while the field writes the value property
    std::deque<_dispatch_tab_entry> entries;
    // "Name_get", "Name_set", "Name" and the same with the dispid's decimal text.
    std::unordered_map<std::string, _dispatch_tab_entry*> functionMap;
    std::unordered_map<std::string, _dispatch_tab_entry*> propertyMap;  // by the plain name

    const _dispatch_tab_entry* FindFunction(std::string_view key) const;
    const _dispatch_tab_entry* FindProperty(std::string_view name) const;
  };

  ~CUIAXCtrl() override;

  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIAXCtrl::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  // 1 when the value property reads empty (always for the placeholder).
  int GetValue(CFeldInhalt& value) override;
  int SetValue(const CFeldInhalt& value) override;
  int Validate() override { return 0; }

  const DispatchTable& GetDispatchTable() const { return table_; }
  AXComponent* GetComponent() const { return component_.get(); }

 protected:
  afx_msg void OnWindowPosChanged(WINDOWPOS* position);

  DECLARE_MESSAGE_MAP()

 private:
  // 0, or -1 when the component has no member list.
  int BuildDispatchTable();
  void ApplyValueProperty();
  // The component reported a change of the property.
  void OnComponentChange(int32_t dispid);
  bool CreatePlaceholder(const CUICtrl& description, const RECT& rect, CWnd* parent);

  DispatchTable table_;
  std::unique_ptr<AXComponent> component_;
};
