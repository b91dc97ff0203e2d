#pragma once
// A bearer the order links after its split was stored gets, at the next load of the
// calculation, the share the edition's split kind gives him, as its split dialog shows: the
// kinds that compute the shares (1, and 3 to 6 through the edition's callback) compute every
// bearer's share again; shares entered (2) leave the new bearer 0 until the clerk gives him
// one. Each edition's test runs it with its descriptor, on an office of the schema with the
// order A-11 and its bearers 1 to 3, bearer 4 linked later.
//
//   TEST_F(Edition2008NewBearerTest, ...) { ExpectEachKindsShareForANewBearer(edition2008::Descriptor()); }

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/tests/PipeTestSupport.h"
#include "data/DataSource.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AuftragKontext.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/Kostentraeger.h"
#include "engine/RechAnsatz.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

class NewBearerSharesTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    const std::string path = folder.Path("office.db");
    CreateOfficeDatabase(path);
    session = OpenSession(path);
    ASSERT_TRUE(session);
    SetDbSessionForTests(session.get());
    for (const char* sql : {
             "INSERT INTO QVAuftrag (ID, Nummer, Abschnitt, Abschnittname, Festpreis) "
             "VALUES (11, 'A-11', 0, 'Haupt', 0)",
             "INSERT INTO QVAdresse (ID, Nachname, Ort) VALUES (1, 'Abel', 'Bonn'), (2, 'Berg', 'Bonn'), "
             "(3, 'Claus', 'Bonn'), (4, 'Dorn', 'Bonn')",
             R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES
                (11, 1, 4), (11, 2, 4), (11, 3, 4), (11, 4, 4))"})
      ASSERT_TRUE(session->Execute(sql, {})) << sql;
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    SetAuftragKontext(&kontext);
    SetCurrentRechAnsatz(&ansatz);
  }
  void TearDown() override {
    FreeKostentraeger();
    SetFeeOrdinance(nullptr);
    SetCurrentRechAnsatz(nullptr);
    SetAuftragKontext(nullptr);
    SetDbSessionForTests(nullptr);
    PipeTest::TearDown();
  }

  // For each kind, the split stored for bearers 1 to 3 with shares 50, 30 and 20, loaded
  // with bearer 4 linked since: the four shares. The edition names no kind 3 to 6 and
  // gives each bearer 0 under them.
  void ExpectEachKindsShareForANewBearer(const FeeOrdinanceDescriptor& descriptor) {
    SetFeeOrdinance(&descriptor);
    const struct {
      int16_t kind;
      std::vector<int32_t> shares;
    } cases[] = {
        {1, {100, 100, 100, 100}}, {2, {50, 30, 20, 0}}, {3, {0, 0, 0, 0}},
        {4, {0, 0, 0, 0}},         {5, {0, 0, 0, 0}},    {6, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.kind);
      std::array<uint8_t, 480> block{};
      StoreI16(block, 0, c.kind);
      for (size_t i = 0; i < 3; ++i) {
        StoreI32(block, 2 + i * 8, static_cast<int32_t>(i) + 1);
        StoreI32(block, 6 + i * 8, std::array{50, 30, 20}[i]);
      }
      ASSERT_EQ(ansatz.PutBlock(kKostentraegerBlockType, 1, block.data(), block.size()), 0);
      ASSERT_EQ(LoadKostentraeger(), 4);
      EXPECT_EQ(GetAufteilungsart(), c.kind);
      std::vector<int32_t> shares;
      for (int i = 1; i <= 4; ++i) shares.push_back(GetKostentraegerAnteil(i));
      EXPECT_EQ(shares, c.shares);
      EXPECT_EQ(GetKostentraegerAdresse(4), 4);
    }
  }

  TempDir folder;
  std::unique_ptr<DbSession> session;
  CAuftragKontext kontext;
  CRechAnsatz ansatz;
};

}  // namespace qv::test
