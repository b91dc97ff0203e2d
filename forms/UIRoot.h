#pragma once
// The loaded form archives (roots) of the process and the lookup of descriptions by name.
// Each load appends a root; a lookup answers from the first root holding the name, after
// reading again any root whose file became newer than the newest time seen.

#include "forms/ObArchive.h"

class CUICtrl;

class CUIRoot {
 public:
  CUIRoot() = default;
  CUIRoot(const CUIRoot&) = delete;
  CUIRoot& operator=(const CUIRoot&) = delete;
  virtual ~CUIRoot() = default;

  int Open(LPCTSTR path, UINT openFlags, bool withTexts) { return archive_.Open(path, openFlags, withTexts); }
  CObject* Find(LPCTSTR name) { return archive_.Lookup(name); }
  void Close() { archive_.Close(); }
  CString GetFileName() const { return archive_.GetFileName(); }

 private:
  CObArchive archive_;
};

// Appends a root for the archive (its "_EN" variant for an English user interface, when
// that exists): 0, or -1 when it cannot be read. A missing file is fatal.
int LoadUIDescription(LPCTSTR path);
// LoadUIDescription when a path is given (0 without), then the grid layer's start-up hook.
int LoadUIDescriptionAndInitGrid(LPCTSTR path);
inline int LoadUIDescriptionAndNotify(LPCTSTR path) { return LoadUIDescriptionAndInitGrid(path); }
// Installed by the grid layer; null removes it.
void SetGridInitHook(void (*hook)());
// Closes every root and empties the global class factory (at exit).
void FreeUIDescriptions();

// The description of that name: a copy the caller owns when clone is set, else the
// archive's object (valid until its root is read again). Null when no root holds a
// description of that name, with an error message when report is set.
CUICtrl* FindUIDescription(LPCTSTR name, BOOL clone, BOOL report);
