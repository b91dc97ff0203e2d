/*
 * Fills the script variables of the older editions' parcel-division, boundary and site-plan
 * keywords from letter tables. Each entry names a letter, how its value is put and the control or
 * header field it comes from. The file also sets NETTO's installation flags and the parcel
 * division's part of the NETTO count.
 */
#include "editions/common/OlderProviders.h"

#include <utility>

namespace editions::older {
namespace {

constexpr int32_t kGrenzType = 6;
constexpr int32_t kLageplanType = 5;

constexpr int32_t kUE = layout::kHeaderNumber1;
constexpr int32_t kUN = layout::kHeaderNumber2;
constexpr int32_t kBetrag1 = layout::kHeaderAmount1;
constexpr int32_t kBetrag2 = layout::kHeaderAmount2;

constexpr VariableSource kZerlegungVariables[] = {
    {'b', Put::kNumber, 1},  {'c', Put::kNumber, 2},      {'o', Put::kNumber, 50}, {'i', Put::kMoney, kUN},
    {'j', Put::kMoney, kBetrag2}, {'k', Put::kMoney, kUE}, {'l', Put::kMoney, kBetrag1}, {'y', Put::kNumber, 200},
};
constexpr VariableSource kGrenzVariables[] = {
    {'a', Put::kNumber, 2},       {'c', Put::kText, 1},     {'f', Put::kZero, 0},          {'h', Put::kZero, 0},
    {'i', Put::kMoney, kUN},      {'j', Put::kMoney, kBetrag2}, {'k', Put::kMoney, kUE},   {'l', Put::kMoney, kBetrag1},
    {'o', Put::kNumber, 50},      {'y', Put::kNumber, 200},
};
constexpr VariableSource kLageplanVariables[] = {
    {'a', Put::kNumber, 2},  {'b', Put::kNumber, 1},  {'i', Put::kMoney, kUN},
    {'j', Put::kMoney, kBetrag2}, {'o', Put::kNumber, 50}, {'y', Put::kNumber, 200},
};

// A control the layout does not bind counts as not set, so FieldOf is never asked for it.
bool IsSet(const CPositionRecord& record, int32_t control) {
  return record.HasControl(control) && record.IsFieldSet(record.FieldOf(control));
}

}  // namespace

bool Zerlegung(int index, const RecordLayout& headLayout) {
  return editions::Zerlegung(index, headLayout, kZerlegungVariables);
}

bool Grenzfeststellung(int index, const RecordLayout& layout) {
  return SingleRecord(index, kGrenzType, layout, kGrenzVariables);
}

bool Lageplan(int index, const RecordLayout& layout) {
  return SingleRecord(index, kLageplanType, layout, kLageplanVariables);
}

void SetNettoFlags() {
  const std::pair<char, const char*> flags[] = {
      {'a', "ZWISCHENSUMME"}, {'b', "VU_UEB_INFO"}, {'c', "VU_EINZELN"}, {'d', "UEB_EINZELN"}};
  for (const auto& [letter, key] : flags) SetScriptNumber(letter, InstallationFlag(key));
}

// A first parcel with an area comes before header controls 1 and 2: it gives base 350 and position
// 1; otherwise either control set gives base 200 and position 10, and with neither both stay as
// they were. Control 50 sets count to 1 instead of adding to it.
void CountParcels(NettoCount& count, const uint8_t* parcels, const CPositionRecord& head) {
  if (IsSet(head, 50)) count.count = 1;
  if (RecordAt<flurStueckTyp>(parcels).IsFieldSet(flurStueckTyp::kFlaeche)) {
    count.base = 350;
    count.position = 1;
  } else if (IsSet(head, 2) || IsSet(head, 1)) {
    count.base = 200;
    count.position = 10;
  }
}

}  // namespace editions::older
