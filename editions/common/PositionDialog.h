#pragma once
// CPositionDialog: the base of the single-record position dialogs. The edition hands it
// the record's layout: fields are shown in and read from the controls the layout names,
// controls the layout does not bind are left alone, and the header controls show the
// fields of 20001-20006. The invoice text of control 1 stays in the dialog until the
// block is stored (calc/PendingRechnungstext.h). A click on a header number's check box
// (window 20101 or 20104) reaches OnReturnField as a change of that number (20001, 20004).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "calc/PendingRechnungstext.h"
#include "calc/RechParDialog.h"

namespace editions {

// The control of a record's invoice text.
inline constexpr int kTextControl = 1;

// A check's message: an error through the message pipe.
void ShowCheckError(std::string_view text);

// The number of the dialog's control that holds the focus; the table (40) when none of its
// own does.
int FocusedControl(const CWnd& dialog);

// Binds the dialog's header groups to the layout's fields of the header controls: number
// 20001/20004, amount 20002/20005, switch 20003/20006.
void BindHeaders(CRechParDialogBase& dialog, std::span<const RecordField> layout);

class CPositionDialog : public CRechParDialog<LaidOutRecord> {
 public:
  CPositionDialog(int type, int max, const RecordLayout& layout);

  // Inserts or replaces the text just before the block and undoes that when the block
  // could not be stored.
  bool StoreBlock() override;

 protected:
  // The record's field shown in control n.
  size_t FieldOf(int control) const { return record_.FieldOf(control); }
  bool Binds(int control) const { return record_.HasControl(control); }

  // As the form's WriteRecord and ReadRecord, Write puts the record's values into the
  // controls and Read takes the controls' values into the record.
  void WriteFields(std::initializer_list<int> controls);

  enum class Empty { kZero, kInputError };

  bool IsChildEmpty(int control);
  // Reads control n into its field: 0, or n after its input error was reported. An empty
  // 32-bit field reads as 0 or is the input error "Feld darf nicht leer sein"; 16-bit
  // fields are taken as they are. A counting field below zero is an input error too
  // (calc/FieldSigns.h). A control the layout does not bind reads nothing.
  int ReadField(int control, Empty empty = Empty::kZero);
  // The first control that cannot be read, or 0.
  int ReadFields(std::initializer_list<int> controls, Empty empty = Empty::kZero);
  // Reads the staff hours (hundredths) of control n: what cannot be read is 0, below zero
  // an input error. 0, or n after the error was shown.
  int ReadHours(int control);
  int32_t Value(int control) const;

  // Puts the text the record's id names into control 1.
  void WriteText();
  // The last step of a read: writes the text of control 1 and its id into the record; 0,
  // or control 1 when the statement failed.
  int ReadText();

  afx_msg void OnHeaderFlagCommand(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  CPendingRechnungstext text_;
  bool hasText_ = false;
};

}  // namespace editions
