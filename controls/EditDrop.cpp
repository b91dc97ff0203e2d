/*
 * Gives the drop edit its dynamic creation and factory function.
 */
#include "controls/EditDrop.h"

IMPLEMENT_DYNCREATE(CEditDrop, CEditControl)

CUIWnd* CEditDrop::CreateUIObject() { return new CEditDrop; }
