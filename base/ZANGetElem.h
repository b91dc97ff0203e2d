#pragma once
// CZANGetElem: the mark of objects whose elements can be reached (field values, and the
// framework's controls and forms that hand out their fields). It has no operations.

class CZANGetElem {};
