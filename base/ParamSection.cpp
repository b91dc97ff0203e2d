/*
 * Moves values between an INI section and the members of a CZANParaData record, using the record's
 * table to find how each key's member is read and written. An entry is handled by a converter, by
 * a member object, by the record itself, or as one or more typed elements stored one after another
 * from the member's address. ApplyEntry reads one key's text into its member. WriteEntry turns the
 * member back into text and, depending on a baseline record, writes the key or deletes it.
 * ApplyDefaults fills members from the entries' default texts.
 */
#include "base/ParamSection.h"

#include <algorithm>

#include "base/FieldType.h"
#include "base/MsgPipe.h"
#include "base/ParamQuote.h"
#include "base/TokenList.h"

namespace {

size_t ElementSize(uint16_t type) {
  // String elements are stored as CString objects, so their stride is sizeof(CString) rather than
  // the field type's own size.
  return (type & 0xFF) == kFieldTypeString ? sizeof(CString) : static_cast<size_t>(FieldTypeSize(type));
}

// An array count below 1 is taken as 1, so a field that is not an array still has one element.
int ElementCount(uint16_t type) { return std::max(1, FieldTypeArrayCount(type)); }

void* Element(const ParaEntry& entry, CZANParaData& record, int index) {
  return static_cast<char*>(entry.member(record)) + index * ElementSize(entry.type);
}

// The text split at ","; the tokens come unquoted from the split. A single value takes the
// whole text, unquoted, when the text holds more than one token. Array elements stop at the
// first one that is not read from its own token.
void ReadTyped(const ParaEntry& entry, CZANParaData& record, const char* text) {
  const CTokenList tokens(",", text);
  const int count = ElementCount(entry.type);
  void* first = Element(entry, record, 0);
  if (count == 1) {
    if (tokens.GetCount() < 2)
      ParseTypedValue(entry.type, tokens.GetAt(0, text), first, entry.defaultText);
    else if (IsTextFieldType(entry.type))
      ParseTypedValue(entry.type, UnquoteParamText(text), first, entry.defaultText);
    else
      ParseTypedValue(entry.type, text, first, entry.defaultText);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const char* token = tokens.GetAt(i);
    // A missing token ends the array only when there is no default; with a default,
    // ParseTypedValue gets a null token together with the default text.
    if (!token && !entry.defaultText) break;
    // A non-zero answer from ParseTypedValue stops the loop, and the remaining elements keep what
    // they had.
    if (ParseTypedValue(entry.type, token, Element(entry, record, i), entry.defaultText) != 0) break;
  }
}

}  // namespace

CParamSection::CParamSection(CString file, CZANParaData& record, CString section)
    : CConfigSection(std::move(file), std::move(section)), record_(record) {}

void CParamSection::ApplyAll() {
  ForEachEntry([this](const CString& key, const char* value) {
    ApplyEntry(key, value);
    return 0;
  });
}

void CParamSection::ApplyEntry(const char* key, const char* text) {
  // Without a table, or for a key the table does not know, the text is ignored.
  const CzanCmdDir::Item* item = record_.table_ ? record_.table_->Find(key) : nullptr;
  if (!item) return;
  const ParaEntry& entry = item->entry;
  try {
    switch (entry.type) {
      case kParaConverted: entry.converter->read(text, key, entry.member(record_)); break;
      case kParaObject: entry.object(record_)->SetFromText(text, entry.defaultText); break;
      case kParaRecordHandled: record_.ReadEntry(key, text, entry.defaultText); break;
      default: ReadTyped(entry, record_, text);
    }
  } catch (const CParamStringException& error) {
    // A damaged value must not end the program: the member keeps what it had.
    CString reason = error.GetMessage();
    reason.TrimRight();
    CTMsgPipeHandler::GetCurrent().Warning("Eintrag %s im Abschnitt [%s] von %s:%s", key, GetSectionName(),
                                           GetFileName(), reason);
  }
}

int CParamSection::WriteEntry(const CzanCmdDir::Item& item, CZANParaData* baseline, bool baselineFromOtherLevels) {
  const ParaEntry& entry = item.entry;
  switch (entry.type) {
    case kParaConverted:
    case kParaObject: {
      const bool differs =
          !baseline || (entry.type == kParaConverted
                            ? entry.converter->differs(entry.member(record_), item.name, entry.member(*baseline))
                            : entry.object(record_)->Differs(*entry.object(*baseline)));
      if (!differs) {
        // Equal to the target's own text (no other levels): the key stays as it is.
        if (baselineFromOtherLevels) WriteKey(item.name, nullptr);
        return 0;
      }
      CString text;
      if (entry.type == kParaObject)
        text = entry.object(record_)->GetText();
      else if (entry.converter->write(entry.member(record_), item.name, text) < 0)
        return -1;
      // An empty text leaves the key untouched, so an empty converted or object value never
      // reaches the file.
      if (!text.IsEmpty()) WriteKey(item.name, text);
      return 0;
    }
    case kParaRecordHandled: {
      if (baseline && !record_.EntryDiffers(item.name, *baseline)) return 0;
      CString text;
      if (record_.WriteEntry(*this, item.name, text) != 0) return -1;
      if (!baseline && !text.IsEmpty()) WriteKey(item.name, text);
      return 0;
    }
    default: break;
  }

  CString text;
  bool differs = !baseline;
  for (int i = 0; i < ElementCount(entry.type); ++i) {
    void* value = Element(entry, record_, i);
    const CString element = FormatTypedValue(entry.type, value);
    if (i > 0) text += ',';
    // Text elements are quoted so that commas inside them survive the split at "," in ReadTyped.
    text += IsTextFieldType(entry.type) ? QuoteParamText(element) : element;
    // Elements are compared one by one, and a single differing element writes the whole
    // comma-joined list.
    if (baseline && CompareTypedValues(entry.type, value, Element(entry, *baseline, i)) != 0) differs = true;
  }
  if (differs)
    WriteKey(item.name, text);
  else if (baselineFromOtherLevels)
    WriteKey(item.name, nullptr);
  return 0;
}

void CParamSection::ApplyDefaults(CZANParaData& record) {
  if (!record.table_) return;
  for (const CzanCmdDir::Item& item : record.table_->Items()) {
    const ParaEntry& entry = item.entry;
    // Converted and record-handled entries are skipped even when they carry a default text.
    if (!entry.defaultText || entry.type == kParaConverted || entry.type == kParaRecordHandled) continue;
    if (entry.type == kParaObject)
      entry.object(record)->SetFromText(entry.defaultText, entry.defaultText);
    else
      ReadTyped(entry, record, entry.defaultText);
  }
}
