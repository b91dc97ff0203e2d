#include "engine/VormerkStore.h"

#include <gtest/gtest.h>

#include "engine/FibuKonten.h"

namespace {

class VormerkStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCurrentFibuKonten(&konten); }
  void TearDown() override {
    VormerkClear();
    SetCurrentFibuKonten(nullptr);
  }
  FibuKonten konten{1, 1, false};
};

TEST_F(VormerkStoreTest, ARecordingStillActiveIsNeitherPlayedBackNorDeleted) {
  VormerkStart("k");
  VormerkSumme(5);
  VormerkBuchung(10, 500);
  EXPECT_EQ(VormerkAbrufen("k"), 0);
  VormerkLoeschen("k");
  // The stack still points at the recording, which keeps taking what is recorded.
  EXPECT_TRUE(VormerkAktiv());
  VormerkSumme(2);
  VormerkEnde();
  EXPECT_FALSE(VormerkAktiv());

  EXPECT_EQ(VormerkAbrufen("k"), 7);
  EXPECT_EQ(konten.Konto(10).betrag, 500);
  EXPECT_EQ(VormerkAbrufen("k"), 0);

  // A nested recording of another key may play back one that has ended.
  VormerkStart("a");
  VormerkSumme(1);
  VormerkEnde();
  VormerkStart("b");
  EXPECT_EQ(VormerkAbrufen("a"), 1);
  VormerkEnde();
}

}  // namespace
