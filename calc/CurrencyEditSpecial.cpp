/*
 * Currency field whose button does nothing while locked. In a field flagged kUIWantsTab the button
 * gives the focus to the parent. Otherwise it calls the fee ordinance's calculator hook with the
 * field's window, but only when a hook is set.
 */
#include "calc/CurrencyEditSpecial.h"

#include "engine/FeeOrdinanceDescriptor.h"

IMPLEMENT_DYNCREATE(CCurrencyEditSpecial, CUICurrencyEdit)

CUIWnd* CCurrencyEditSpecial::CreateUIObject() { return new CCurrencyEditSpecial; }

void CCurrencyEditSpecial::OnButtonClicked() {
  if (IsLocked()) return;
  if (TestUIFlags(kUIWantsTab)) {
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return;
  }
  // Only an edition that brings its own calculator opens one.
  if (const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance(); descriptor && descriptor->parameters.calculatorHook)
    descriptor->parameters.calculatorHook(m_hWnd);
}
