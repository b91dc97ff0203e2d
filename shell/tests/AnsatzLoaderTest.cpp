/*
 * Tests loading a stored calculation of an order. The fixture writes an installation file into a
 * temporary program folder, loads its GLOBAL section, selects order A-11 and names ordinance kind
 * 9. StoreAnsatz saves calculation 1 with a header carrying kind 9 and a given ordinance date,
 * then clears the in-memory calculation. The load under test therefore reads from the store. The
 * status texts are collected from the pipe's status calls.
 */
#include "shell/AnsatzLoader.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "base/ByteOrder.h"
#include "base/Datum.h"
#include "base/Tone.h"
#include "engine/tests/EngineTestSupport.h"

namespace qv::test {
namespace {

class AnsatzLoaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    // ANSATZSCHUTZ=J is the installation key the first test expects as switch 4 of a new
    // calculation's header.
    WriteBytes(program.Path("install/QVHB1218.INI"),
               "[GLOBAL]\r\nANSATZSCHUTZ=J\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n");
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    AddOrder();
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    // Kind 9 is named so that a refusal's status text can show the ordinance name.
    SetOrdinanceKindName([](int16_t kind) { return kind == 9 ? CString("Bremen") : CString("?"); });
  }
  void TearDown() override {
    SetOrdinanceKindName(nullptr);
    EngineTest::TearDown();
  }

  // Stores calculation 1 of the order with a header of that ordinance date.
  void StoreAnsatz(uint16_t ordinanceDate) {
    ansatz.Load(kontext.GetAuftragId(), 1);
    std::array<uint8_t, kopf::kSize> kopf{};
    StoreI16(kopf, kopf::kOrdinanceKind, 9);
    StoreU16(kopf, kopf::kOrdinanceDate, ordinanceDate);
    ASSERT_EQ(ansatz.PutBlock(0, 0, kopf.data(), kopf.size()), 0);
    // A second block besides the header lets a successful load be checked for carrying other
    // blocks along.
    ASSERT_EQ(ansatz.PutBlock(5, 1, kopf.data(), 4), 0);
    ASSERT_TRUE(ansatz.Save());
    ansatz.Clear();
  }

  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : status.calls) texts.emplace_back(packet.text);
    return texts;
  }

  TempDir program;
};

TEST_F(AnsatzLoaderTest, NoStoredCalculationStartsANewOneProtectedByTheInstallationKey) {
  EXPECT_EQ(LoadAnsatz(-1, true), AnsatzLoadResult::kNew);
  EXPECT_EQ(StatusTexts(), std::vector<std::string>{"Neuer Rechnungsansatz"});
  EXPECT_EQ(GetAnsatzKopf()[kopf::kSchalter4], 1);
}

TEST_F(AnsatzLoaderTest, ForeignHeaderIsRefusedAndTheStoreEmptiedAlsoWhenNotInteractive) {
  CDatum date;
  // A foreign ordinance date; the status text shows it as 18.12.14.
  StoreAnsatz(date.Make(18, 12, 2014));
  int tones = 0;
  // Counts tones, so the test can check that only the interactive load beeps.
  SetToneBeeper([&tones](int, int) { ++tones; });
  EXPECT_EQ(LoadAnsatz(1, true), AnsatzLoadResult::kRefused);
  EXPECT_EQ(tones, 1);
  EXPECT_EQ(StatusTexts(), std::vector<std::string>{"Ansatz f\xFCr KO Bremen 18.12.14"});
  EXPECT_EQ(ansatz.GetBlockCount(), 0u);

  status.calls.clear();
  // A non-interactive load still refuses and empties the store, but sets no status and plays no
  // tone.
  EXPECT_EQ(LoadAnsatz(1, false), AnsatzLoadResult::kRefused);
  EXPECT_TRUE(StatusTexts().empty());
  EXPECT_EQ(ansatz.GetBlockCount(), 0u);
  EXPECT_EQ(tones, 1);
  SetToneBeeper(nullptr);
}

TEST_F(AnsatzLoaderTest, OwnEditionsCalculationLoads) {
  StoreAnsatz(0xED92);
  EXPECT_EQ(LoadAnsatz(-1, true), AnsatzLoadResult::kLoaded);
  EXPECT_EQ(StatusTexts(), std::vector<std::string>{"Alte Rechnungsdaten gelesen"});
  EXPECT_TRUE(ansatz.HasBlock(5, 1));
  EXPECT_EQ(LoadU16(GetAnsatzKopf(), kopf::kOrdinanceDate), 0xED92);
}

}  // namespace
}  // namespace qv::test
