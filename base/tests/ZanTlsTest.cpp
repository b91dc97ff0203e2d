/*
 * Tests a per-thread value container. Find returns null until Get makes a default value for the
 * calling thread. Each thread and each container keeps its own value. Release drops the calling
 * thread's value, so the next Get starts fresh.
 */
#include "base/ZanTls.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(ZanTls, EachThreadHasItsOwnValue) {
  CZanTls<std::string> tls;
  EXPECT_EQ(tls.Find(), nullptr);
  std::string& mine = tls.Get();
  mine = "main";
  EXPECT_EQ(&tls.Get(), &mine);
  EXPECT_EQ(tls.Find(), &mine);

  std::string* other = nullptr;
  std::thread([&] {
    EXPECT_EQ(tls.Find(), nullptr);
    other = &tls.Get();
    EXPECT_EQ(*other, "");
    *other = "worker";
  }).join();
  EXPECT_NE(other, &mine);
  EXPECT_EQ(tls.Get(), "main");
  // Each test releases the main thread's values before its containers go away.
  tls.Release();
}

TEST(ZanTls, ReleaseGivesTheThreadAFreshValue) {
  CZanTls<int> tls;
  tls.Get() = 5;
  tls.Release();
  EXPECT_EQ(tls.Find(), nullptr);
  EXPECT_EQ(tls.Get(), 0);
  tls.Release();
}

TEST(ZanTls, ContainersOfOneTypeAreSeparate) {
  CZanTls<int> first;
  CZanTls<int> second;
  first.Get() = 1;
  second.Get() = 2;
  EXPECT_EQ(first.Get(), 1);
  EXPECT_EQ(second.Get(), 2);
  first.Release();
  EXPECT_EQ(second.Get(), 2);
  second.Release();
}

}  // namespace
