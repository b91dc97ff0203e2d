/*
 * Gives the drop table its own factory function under the CQVTable name.
 */
#include "controls/QVTable.h"

CUIWnd* CQVTable::CreateUIObject() { return new CQVTable; }
