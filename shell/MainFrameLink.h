#pragma once
// What start-up needs of the program's main frame: the program supplies it.

#include "platform/mfc/String.h"

class CUIDBCombo;
class CWnd;

class MainFrameLink {
 public:
  virtual ~MainFrameLink() = default;
  // Creates the frame window with the title; false when it cannot.
  virtual bool CreateMainWindow(const CString& title) = 0;
  virtual CWnd* GetWindow() = 0;
  // The order chooser (field 1 of the main form); null when the form has none.
  virtual CUIDBCombo* GetAuftragCombo() = 0;
  // Writes the order number into field 1; true when the field reads it back.
  virtual bool SetAuftrag(const CString& nummer) = 0;
  // The main form takes field `field` over as if the user had left it.
  virtual void OnMainFieldChanged(int field) = 0;
  virtual void FocusField(int field) = 0;
};
