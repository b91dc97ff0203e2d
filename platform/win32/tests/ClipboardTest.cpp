/*
 * Tests the clipboard. Data goes in as movable global blocks and comes out as strings the size of
 * each block. Registered formats share the store with standard ones, and reading or writing data
 * needs the clipboard open. A ClipboardStore installed with SetClipboardStore holds the data in
 * place of the built-in one until null is installed.
 */
#include "platform/win32/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/system/GlobalMemory.h"
#include "platform/win32/RegisteredNames.h"

namespace {

// Copies the bytes into a new movable block with no terminator added, so callers append one where
// the format needs it.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Reads the whole block, GlobalSize bytes, so a trailing NUL appears in the string; "(none)"
// stands for no data in that format.
std::string Read(UINT format) {
  HANDLE data = GetClipboardData(format);
  return data ? std::string(static_cast<const char*>(GlobalLock(data)), GlobalSize(data)) : std::string("(none)");
}

TEST(Clipboard, TextAndRegisteredFormatsRoundTripWhileOpen) {
  const UINT dropData = RegisterClipboardFormat("ZANProcessDropData");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // already open
  ASSERT_TRUE(EmptyClipboard());
  // The text carries its own terminator and bytes above 127, and must come back byte for byte.
  const std::string text = std::string("FL=12/3,100.5\r\nGr\xF6\xDF" "e") + '\0';
  EXPECT_NE(SetClipboardData(CF_TEXT, Block(text)), nullptr);
  EXPECT_NE(SetClipboardData(dropData, Block("payload")), nullptr);
  EXPECT_EQ(Read(CF_TEXT), text);
  EXPECT_EQ(Read(CF_UNICODETEXT), "(none)");
  // Formats enumerate in the order they were set, and the last one leads to 0.
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), dropData);
  EXPECT_EQ(EnumClipboardFormats(dropData), 0u);
  ASSERT_TRUE(CloseClipboard());

  // Closed, the clipboard still reports which formats it holds, but gives and takes no data.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // needs the clipboard open
  EXPECT_EQ(SetClipboardData(CF_TEXT, Block("x")), nullptr);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Read(dropData), "payload");
  EmptyClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  CloseClipboard();
}

// Keeps each format's bytes in a std::map, so Formats lists them in ascending format number.
class MapStore : public qv::ClipboardStore {
 public:
  void Clear() override { data.clear(); }
  void Set(UINT format, std::string bytes) override { data[format] = std::move(bytes); }
  std::optional<std::string> Get(UINT format) const override {
    auto found = data.find(format);
    return found == data.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  std::vector<UINT> Formats() const override {
    std::vector<UINT> formats;
    for (const auto& entry : data) formats.push_back(entry.first);
    return formats;
  }
  std::map<UINT, std::string> data;
};

TEST(Clipboard, AnInstalledStoreHoldsTheData) {
  MapStore store;
  store.data[CF_TEXT] = std::string("aus dem System") + '\0';
  qv::SetClipboardStore(&store);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Read(CF_TEXT), store.data[CF_TEXT]);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Block("neu"));
  CloseClipboard();
  qv::SetClipboardStore(nullptr);
  // Block("neu") has no terminator, so the store ends up holding exactly those three bytes.
  EXPECT_EQ(store.data[CF_TEXT], "neu");
}

}  // namespace
