#pragma once
// The print dialog (form "Druckdialog") as the document writer runs it: the user confirms
// the cost bearer, the date, the invoice to replace and the prepayments to deduct. The
// calculation dialogs install it at start-up; tests install fakes.

#include <cstdint>
#include <string>
#include <vector>

struct CVzaRecord;

struct PrintDialogRequest {
  std::string title;  // the document kind's name; the dialog appends " schreiben"
  int bearer = 0;     // 1-based index in the cost-bearer table
  bool preview = false;
  int kind = 0;
};

struct PrintDialogAnswer {
  int result = 0;  // 1: confirmed with OK
  int bearer = 0;  // the bearer the user settled on
  std::string numberText;  // empty: the document has no number yet
  int32_t replacedId = 0;  // the invoice this document replaces, 0 for none
  uint16_t date = 0;       // packed
  int16_t intermediateAddress = 0;
};

class PrintDialog {
 public:
  virtual ~PrintDialog() = default;
  // Runs the dialog modally; appends the chosen prepayments to the list and sets the
  // count of the bearer's earlier partial invoices.
  virtual PrintDialogAnswer Run(const PrintDialogRequest& request, std::vector<CVzaRecord>& prepayments,
                                int& earlierPartials) = 0;
};

// Null: no dialog, so no document can be confirmed. The engine does not own the dialog.
void SetPrintDialog(PrintDialog* dialog);
PrintDialog* GetPrintDialog();

// The kind's name in the dialog's title: "Schlussrechnung" ... "Lieferschein", else
// "Dokument".
const char* DocumentTitle(int kind);
