#pragma once
// CFeldInhalt: the value of one field as it travels between controls, forms, record
// buffers, the parameter store, the engine and reports. The text is the master copy of the
// value; typed setters write it in a fixed form and record their field-type code, typed
// getters read it back. An integer key carries a choice's item data beside the text.

#include <cstdint>

#include "base/Datum.h"
#include "base/ZANException.h"
#include "base/ZANGetElem.h"
#include "platform/mfc/String.h"

class CFeldInhalt : public CZANGetElem {
 public:
  // A getter found no value of its type in the text.
  class TypeMismatch : public CZANException {};

  static constexpr uint16_t kFlagInputError = 0x0001;  // set by the framework
  static constexpr uint16_t kFlagEmpty = 0x0002;

  CFeldInhalt() = default;
  // A cleared value holding the text; empty when the text is.
  explicit CFeldInhalt(const CString& text);
  CFeldInhalt(const CFeldInhalt& other) { Assign(other); }
  CFeldInhalt& operator=(const CFeldInhalt& other) {
    Assign(other);
    return *this;
  }

  // Copies key, text, status, type code, input error and empty; -1 for itself, else 0.
  int Assign(const CFeldInhalt& other);
  void Clear();

  // Flags: bit 0 input error, bit 1 empty, bits 2-15 the use count, 1 for every live value.
  uint16_t GetFlags() const;
  bool IsEmpty() const { return empty_; }
  bool HasInputError() const { return inputError_; }
  void SetInputError(bool inputError) { inputError_ = inputError; }
  uint16_t GetTypeCode() const { return typeCode_; }
  // The field state that travels with the value (3 for a value given by its key).
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }

  // Setters clear the empty flag and answer 0 unless said otherwise.
  // The text only; an empty text makes the value empty and answers 1.
  int SetText(const CString& text);
  // Text typed into a control: the value stays non-empty even for an empty text, which
  // answers 1. The type code is not recorded.
  int SetFromInput(int typeCode, const CString& text);
  int SetLong(int32_t value);                   // "%d", type 6
  int SetUnsigned(uint32_t value);              // "%u", type 8
  int SetDouble(double value);                  // "%.40G", type 14
  int SetFixpunkt(int32_t hundredths);          // "-0.05", type 32
  int SetDatum(CDatum date);                    // default date text, type 29; no date: empty
  int SetKey(int32_t key);                      // the text stays

  // Getters answer the empty value (0, "", no date) while the value is empty.
  CString GetText() const;
  CString StringValue() const { return GetText(); }
  int AssignStringTo(CString& target) const;
  int32_t GetLong() const;       // the leading number, else 0
  uint32_t GetUnsigned() const;  // the leading number, else 0
  double GetDouble() const;      // the leading number, else 0
  int32_t GetFixpunkt() const;   // hundredths; throws TypeMismatch for a text with no number
  CDatum GetDatum() const;       // throws TypeMismatch for a text that is no date
  int32_t GetKey() const { return key_; }

  // The text a control of that field type shows: types 12-18 with their decimals, 35-38
  // with their significant digits, any other the stored text.
  CString FormatAs(int typeCode) const;
  CString GetTextAs(int typeCode) const { return FormatAs(typeCode); }
  CString GetDisplayText(int typeCode) const { return FormatAs(typeCode); }
  // A text whose byte order is the order of the values of one type code; an empty value
  // gives "". Throws TypeMismatch for a date type whose text is no date.
  CString GetSortKey(int typeCode) const;

 private:
  int SetTyped(const CString& text, int typeCode);

  int32_t key_ = 0;
  CString text_;
  int32_t status_ = 0;
  uint16_t typeCode_ = 1;
  bool inputError_ = false;
  bool empty_ = true;
};
