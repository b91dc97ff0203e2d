#pragma once
// A template run over an in-memory calculation for an edition's keyword providers: blocks
// are put in, providers called by name through the edition's search and the script
// variables read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/PositionRecord.h"
#include "editions/common/PositionLayout.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/RechnungstextStore.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "platform/runtime/Format.h"

namespace qv::test::providers {

class FixedTexts : public RechnungstextStore {
 public:
  CString Load(int32_t id) override { return id == 0 ? CString() : CString(qv::Format("Text %d", id)); }
  int32_t Save(const CString&, int32_t id) override { return id; }
};

class FixedInstallation : public TemplateEnvironment {
 public:
  std::string GetInstallationString(std::string_view key) const override {
    const auto found = values.find(std::string(key));
    return found == values.end() ? std::string() : found->second;
  }
  std::map<std::string, std::string> values;
};

class FixedTimeItems : public TimeItemSource {
 public:
  int32_t GetZeitSatz(std::string_view group, int kind) override { return group == "11.1.2" && kind == 1 ? 6550 : 0; }
  std::string GetZeitTaetigkeiten(std::string_view group, int kind) override {
    return std::string(group) + (kind == 1 ? " aussen" : " innen");
  }
};

// Every number field of a record gets base + its index, so each letter shows where it came
// from.
template <class Record>
Record Numbered(int base) {
  Record record;
  for (size_t field = 0; field < record.GetLayout().size(); ++field)
    if (record.GetLayout()[field].coding != FieldCoding::kText) record.SetNumber(field, base + static_cast<int>(field));
  return record;
}

// A record whose present flag (control 50) is set.
template <class Record>
Record Present() {
  Record record;
  record.SetNumber(Record::kVorhanden, 1);
  return record;
}

// Fields of one row of a table record: (row field, value) pairs.
template <class Record>
void SetRowFields(Record& block, size_t row, std::initializer_list<std::pair<typename Record::RowField, int>> values) {
  for (const auto& [field, value] : values) block.SetNumber(Record::Row(row, field), value);
}

class ProviderRun : public ::testing::Test {
 protected:
  explicit ProviderRun(const FeeOrdinanceDescriptor& descriptor) : descriptor_(descriptor) {}

  void SetUp() override {
    SetCurrentRechAnsatz(&store);
    SetRechnungstextStore(&texts);
    SetTemplateEnvironment(&installation);
    SetTimeItemSource(&items);
    InitAnsatzKopf(nullptr);
    InitScriptVariables();
    descriptor_.parameters.beforeScriptRun();
  }
  void TearDown() override {
    descriptor_.parameters.afterScriptRun();
    FreeScriptVariables();
    SetTimeItemSource(nullptr);
    SetTemplateEnvironment(nullptr);
    SetRechnungstextStore(nullptr);
    SetCurrentRechAnsatz(nullptr);
  }

  bool Call(std::string_view name, int index = 0) {
    const KeywordEntry* entry = descriptor_.parameters.findKeyword(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry && entry->provider(index);
  }
  static double Number(char letter) {
    const ScriptWert value = PeekScriptValue(letter);
    EXPECT_TRUE(value.IsNumber()) << letter;
    return value.number;
  }
  static std::string Text(char letter) {
    const ScriptWert value = PeekScriptValue(letter);
    EXPECT_TRUE(value.IsText()) << letter;
    return value.text;
  }
  // The numbers of the letters, in order.
  static std::vector<double> Numbers(std::string_view letters) {
    std::vector<double> values;
    for (char letter : letters) values.push_back(Number(letter));
    return values;
  }

  template <class Record>
  void Put(const Record& record, int32_t serial = 1) {
    ASSERT_EQ(store.PutBlock(Record::kType, serial, record.Bytes().data(), Record::kSize), 0);
  }
  // The parcel list as the dialog stores it: (area, value, remainder) per row, an area of
  // 0 for an empty row.
  template <class Head>
  void PutParcels(const Head& head, const std::vector<std::tuple<int, int, int>>& rows) {
    using Parcel = editions::flurStueckTyp;
    std::vector<uint8_t> list(Head::kSize + 400 * Parcel::kSize, 0);
    std::copy(head.Bytes().begin(), head.Bytes().end(), list.begin());
    for (size_t r = 0; r < rows.size(); ++r) {
      const auto [area, value, remainder] = rows[r];
      Parcel row;
      if (area != 0) {
        row.SetNumber(Parcel::kFlaeche, area);
        row.SetNumber(Parcel::kWert, value);
        row.SetNumber(Parcel::kReststueck, remainder);
        row.SetText(Parcel::kBezeichnung, qv::Format("Flur %d", static_cast<int>(r)));
      }
      std::copy(row.Bytes().begin(), row.Bytes().end(), list.begin() + Head::kSize + r * Parcel::kSize);
    }
    ASSERT_EQ(WriteAnsatzBlockList(1, list.data(), 400, Parcel::kSize, Head::kSize, 20), 0);
  }

  CRechAnsatz store;
  FixedTexts texts;
  FixedInstallation installation;
  FixedTimeItems items;

 private:
  const FeeOrdinanceDescriptor& descriptor_;
};

}  // namespace qv::test::providers
