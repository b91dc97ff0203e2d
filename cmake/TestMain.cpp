// The main of every test program (cmake/QvTargets.cmake): GoogleTest's own, but a run that
// selects no test fails. A filter or a shard that names none would pass having proved nothing.

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (result != 0 || GTEST_FLAG_GET(list_tests)) return result;
  if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "No test was selected: the filter or the shard names none, so this run proves nothing.\n");
    return 1;
  }
  return 0;
}
