#pragma once
// A template run over an in-memory calculation for an edition's keyword providers: blocks
// are put in, providers called by name through the edition's search and the script
// variables read back. The first edition's tests use it too.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/PositionRecord.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/RechnungstextStore.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "platform/runtime/Format.h"

namespace providers {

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

// Every number field of a record gets base + its index, so each letter shows where it came
// from.
template <class Record>
Record Numbered(int base) {
  Record record;
  for (size_t field = 0; field < record.GetLayout().size(); ++field)
    if (record.GetLayout()[field].coding != FieldCoding::kText) record.SetNumber(field, base + static_cast<int>(field));
  return record;
}

class ProviderRun : public ::testing::Test {
 protected:
  explicit ProviderRun(const FeeOrdinanceDescriptor& descriptor) : descriptor_(descriptor) {}

  void SetUp() override {
    SetCurrentRechAnsatz(&store);
    SetRechnungstextStore(&texts);
    SetTemplateEnvironment(&installation);
    InitAnsatzKopf(nullptr);
    InitScriptVariables();
    descriptor_.parameters.beforeScriptRun();
  }
  void TearDown() override {
    descriptor_.parameters.afterScriptRun();
    FreeScriptVariables();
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

  CRechAnsatz store;
  FixedTexts texts;
  FixedInstallation installation;

 private:
  const FeeOrdinanceDescriptor& descriptor_;
};

}  // namespace providers
