#pragma once
// CZerlegungRecordBuffer: the parcel rows of the parcel division as table records. A row
// holds designation, area (hundredths), value (hundredths), cost bearer, remainder flag
// and, for a parcel shared by its split text (bearer -1), that text. The unit value shown
// is value / area; typing an area or a unit value computes the value, and a parcel with
// designation but no area or unit value takes the last one entered.

#include <cstdint>
#include <vector>

#include "calc/TBTeilungDialog.h"
#include "editions/common/PositionLayout.h"
#include "editions/common/SplitTextTable.h"

class CWnd;

namespace editions {

class CZerlegungRecordBuffer : public CTBTeilungRecordBuffer<flurStueckTyp> {
 public:
  // Field ids of the table's columns.
  static constexpr int32_t kFieldBezeichnung = 141;
  static constexpr int32_t kFieldFlaeche = 142;
  static constexpr int32_t kFieldEinheitswert = 143;
  static constexpr int32_t kFieldWert = 144;
  static constexpr int32_t kFieldReststueck = 145;
  static constexpr int32_t kFieldKostentraeger = 146;
  static constexpr int32_t kFieldAufteilung = 147;
  // Row commands of the dialog.
  static constexpr UINT kCmdInsertRow = 40401;
  static constexpr UINT kCmdDeleteRow = 40400;
  static constexpr UINT kCmdReadClipboard = 40402;
  static constexpr UINT kCmdSums = 40403;
  // The row menu: a menu resource whose first pop-up the right click shows.
  static constexpr UINT kRowMenu = 102;

  // singleBearer: the only cost bearer with a share (-1 when none or several), written
  // into every parcel; unitValue: the land value per unit of area, in whole units.
  CZerlegungRecordBuffer(std::vector<flurStueckTyp>& rows, CSplitTextTable& texts, CWnd& dialog, int singleBearer,
                         int bearerCount, int64_t unitValue);

  int ReadRecord(int32_t row) override;
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override;
  int GetFieldAccess(int32_t fieldId) override;
  int OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) override;
  // The split texts move with their rows.
  int OnDeleteRecord(int32_t row) override;
  // Dropping a parcel from the last row must be confirmed.
  int InsertRow(int32_t row) override;
  // The row clicked becomes the row of the row commands.
  int OnCellRightClick(int32_t record, int32_t fieldId, UINT mouseFlags) override;
  // A new block: row 0 in edit with the land's unit value.
  void PresetFirstRow() override;

  // Writes the single cost bearer into every row that holds a parcel.
  void ApplySingleBearer();
  bool HasSingleBearer() const { return singleBearer_ != -1; }
  int64_t GetUnitValue() const { return unitValue_; }

 private:
  // Checks the text and keeps it for the row; an empty text changes nothing.
  bool SetSplitText(size_t row, const CString& text);
  // The unit value a row shows: value / area, 0 without an area.
  static int64_t UnitValueOf(const flurStueckTyp& row);
  // A value that fits the row, or false with the input error text set.
  static bool ComputeValue(int64_t area, int64_t unitValue, int64_t& value);
  void PostSums();

  CSplitTextTable& texts_;
  CWnd& dialog_;
  int singleBearer_;
  int bearerCount_;
  int64_t unitValue_;
  int32_t row_ = -1;
  int64_t lastArea_ = 0;
  int64_t lastUnitValue_ = 0;
};

// Registers the row menu (resource 102).
void RegisterParcelRowMenu();

}  // namespace editions
