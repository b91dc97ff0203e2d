#pragma once
// CCharPtrArray: pointers to character fields (for example the fixed-width lines of a
// record that a multi-line edit shows); the array owns none of them.

#include "platform/mfc/Array.h"

class CCharPtrArray : public CArray<char*, char*> {};
