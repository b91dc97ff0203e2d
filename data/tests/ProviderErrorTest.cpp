/*
 * Tests how provider errors become text. Each DbError prints as a "provider [code]:" line followed
 * by its message line, with its bytes passed through as given. An empty list gives "unknown
 * error". ShowProviderError shows the text as exactly one error box and sends no status message.
 */
#include "data/ProviderError.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/tests/PipeTestSupport.h"

namespace qv {
namespace {

TEST(ProviderError, OneBlockPerRecord) {
  const std::vector<DbError> two{{"SQLite", "1", DbErrorCategory::Other, "no such column: x"},
                                 {"PostgreSQL", "23503", DbErrorCategory::Constraint, "Zeile \xE4\\u03b1"}};
  EXPECT_EQ(ProviderErrorText(two), "SQLite [1]:\nno such column: x\nPostgreSQL [23503]:\nZeile \xE4\\u03b1\n");
  EXPECT_EQ(ProviderErrorText({}), "unknown error");
}

class ShowProviderErrorTest : public test::PipeTest {};

TEST_F(ShowProviderErrorTest, ShownAsOneError) {
  const std::vector<DbError> one{{"SQLite", "19", DbErrorCategory::Constraint, "constraint failed"}};
  ShowProviderError(one);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[0].text, "SQLite [19]:\nconstraint failed\n");
  EXPECT_TRUE(status.calls.empty());
}

}  // namespace
}  // namespace qv
