#pragma once
// CPositionDialog<T>: the base of the edition's single-record position dialogs. Fields are
// shown in and read from the controls their layout names; the invoice text of control 1
// stays in the dialog until the block is stored (calc/PendingRechnungstext.h).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "calc/PendingRechnungstext.h"
#include "calc/RechParDialog.h"

namespace edition4 {

// The control of a record's invoice text.
inline constexpr int kTextControl = 1;

// A check's message: an error through the message pipe.
void ShowCheckError(std::string_view text);

template <class T>
class CPositionDialog : public CRechParDialog<T> {
 public:
  using CRechParDialog<T>::CRechParDialog;

  // Inserts or replaces the text just before the block and undoes that when the block
  // could not be stored.
  bool StoreBlock() override {
    const bool stored = CRechParDialog<T>::StoreBlock();
    if (hasText_) text_.Finish(stored);
    return stored;
  }

 protected:
  // The record's field shown in control n.
  size_t FieldOf(int control) const {
    const auto layout = this->record_.GetLayout();
    for (size_t field = 0; field < layout.size(); ++field)
      if (layout[field].control == control) return field;
    return layout.size();
  }

  void WriteFields(std::initializer_list<int> controls) {
    for (int control : controls) {
      const size_t field = FieldOf(control);
      const int32_t value = static_cast<int32_t>(this->record_.GetNumber(field));
      if (this->record_.GetLayout()[field].width == 4)
        this->SetChildLong(control, value);
      else
        this->SetChildShort(control, static_cast<int16_t>(value));
    }
  }

  enum class Empty { kZero, kInputError };

  bool IsChildEmpty(int control) {
    int32_t value = 0;
    return this->GetChildLong(control, value) == -1;
  }
  // Reads control n into its field: 0, or n after its input error was reported. An empty
  // 32-bit field reads as 0 or is the input error "Feld darf nicht leer sein"; 16-bit
  // fields are taken as they are.
  int ReadField(int control, Empty empty = Empty::kZero) {
    const size_t field = FieldOf(control);
    if (this->record_.GetLayout()[field].width != 4) {
      int16_t value = 0;
      this->GetChildShort(control, value);
      this->record_.SetNumber(field, value);
      return 0;
    }
    int32_t value = 0;
    const int read = this->GetChildLong(control, value);
    if (read > 1 || (read == -1 && empty == Empty::kInputError)) {
      this->ReportInputError(read);
      return control;
    }
    this->record_.SetNumber(field, read == 0 ? value : 0);
    return 0;
  }
  // The first control that cannot be read, or 0.
  int ReadFields(std::initializer_list<int> controls, Empty empty = Empty::kZero) {
    for (int control : controls)
      if (const int failed = ReadField(control, empty)) return failed;
    return 0;
  }
  int32_t Value(int control) const { return static_cast<int32_t>(this->record_.GetNumber(FieldOf(control))); }

  // Shows the text the record's id names in control 1.
  void WriteText(size_t field) {
    hasText_ = true;
    this->SetChildString(kTextControl, text_.Load(static_cast<int32_t>(this->record_.GetNumber(field))));
  }
  // The last step of a read: writes the text of control 1 and its id into the record; 0,
  // or control 1 when the statement failed.
  int ReadText(size_t field) {
    hasText_ = true;
    CString text;
    this->GetChildString(kTextControl, text);
    const int32_t id = text_.Prepare(static_cast<int32_t>(this->record_.GetNumber(field)), text);
    if (id < 0) return kTextControl;
    this->record_.SetNumber(field, id);
    return 0;
  }

 private:
  CPendingRechnungstext text_;
  bool hasText_ = false;
};

}  // namespace edition4
