#pragma once
// A fixture office database whose session is the process's one for the test, seen
// through a session that records every statement text, and the test's message sinks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "data/DataSource.h"
#include "platform/db/tests/BackEnds.h"
#include "platform/db/tests/RecordingSession.h"

namespace qv::test {

class CursorTest : public PipeTest {
 protected:
  virtual BackEnd DatabaseBackEnd() const { return BackEnd::Sqlite; }

  void SetUp() override {
    PipeTest::SetUp();
    if (DatabaseBackEnd() == BackEnd::Postgres) {
      QV_REQUIRE_PG_CLUSTER();
      real = PgCluster::Get()->Connect(PgCluster::Get()->CreateOfficeDatabase());
    } else {
      path = folder.Path("office.db");
      CreateOfficeDatabase(path);
      real = OpenSession(path);
    }
    ASSERT_TRUE(real);
    recording = std::make_unique<RecordingSession>(*real);
    SetDbSessionForTests(recording.get());
  }
  void TearDown() override {
    SetDbSessionForTests(nullptr);
    PipeTest::TearDown();
  }

  // The texts of the errors the box sink was given.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == MSG_ERROR) texts.emplace_back(packet.text);
    return texts;
  }

  TempDir folder;
  std::string path;
  std::unique_ptr<DbSession> real;
  std::unique_ptr<RecordingSession> recording;
};

// The same on the back end of the test's parameter.
class BackEndCursorTest : public CursorTest, public testing::WithParamInterface<BackEnd> {
 protected:
  BackEnd DatabaseBackEnd() const override { return GetParam(); }
};

}  // namespace qv::test
