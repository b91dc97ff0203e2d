#pragma once
// The item list a description gives in its property "StringList": "\x01text\x01key\x01..."
// pairs of an item's text and its item data (a decimal number).

#include <functional>

#include "platform/mfc/String.h"

class CUICtrl;
class CWnd;

// Empties the list box or combo box and fills it from the description's list; -1 when the
// description has no list, else 0.
int FillListFromStringList(CWnd& list, const CUICtrl& description);

// Hands each item of the description's list to the function, in order; false when the
// description has no list.
bool ForEachStringListItem(const CUICtrl& description, const std::function<void(const CString&, int32_t)>& add);
