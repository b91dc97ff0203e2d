/*
 * Reads and writes invoice texts as rows of QVRechnungstext by id, where id 0 means no text. Save
 * picks insert, update or delete from the text and the id. InstallRechnungstextTable hands one
 * static instance to the engine.
 */
#include "calc/RechnungstextTable.h"

#include <string>

#include "data/SqlCursor.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"

namespace {
constexpr char kTable[] = "QVRechnungstext";
}

CString RechnungstextTable::Load(int32_t id) {
  // Id 0 returns an empty text without opening a cursor.
  if (id == 0) return {};
  CSqlCursor texts(kTable, "ID");
  if (!texts.SelectById("ID, Text", id)) return {};
  // Column 2 is the second selected column, Text.
  return texts.GetColumnText(2);
}

int32_t RechnungstextTable::Save(const CString& text, int32_t id) {
  // With id 0, an empty text stays 0, and a non-empty text is inserted under the current order's
  // id.
  if (id == 0) return text.IsEmpty() ? 0 : InsertRechnungstext(text, GetAuftragId());
  CSqlCursor texts(kTable, "ID");
  if (text.IsEmpty()) return texts.DeleteById(id) ? 0 : -1;
  return texts.Execute("UPDATE QVRechnungstext SET Text = ? WHERE ID = ?", {std::string(text.GetString()), int64_t{id}}) ? id : -1;
}

int32_t InsertRechnungstext(const CString& text, int32_t auftragId) {
  CSqlCursor texts(kTable, "ID");
  const int64_t id = texts.InsertReturningId(
      "INSERT INTO QVRechnungstext (" + DbName("#Auftrag") + ", Text) VALUES (?, ?)", {int64_t{auftragId}, std::string(text.GetString())});
  return id > 0 ? static_cast<int32_t>(id) : -1;
}

void InstallRechnungstextTable() {
  static RechnungstextTable table;
  SetRechnungstextStore(&table);
}
