/*
 * Checks the link's byte layout against hand-written golden arrays. A request is seven 32-bit
 * little-endian fields (28 bytes) and a reply is a status plus a result (8 bytes). Decoding must
 * reject kinds, flags and statuses it does not know. Decoding and then re-encoding must give back
 * the same bytes.
 */
#include "platform/hostlink/LinkWire.h"

#include <gtest/gtest.h>

namespace {

using qv::LinkKind;
using qv::LinkStatus;

TEST(LinkWire, RequestIsSevenLittleEndianFields) {
  // Worked bytes: message 1633 is 0x661, written 61 06; wParam 33140 is 0x8174, written 74 81;
  // lParam -2 is two's complement FE FF FF FF.
  const qv::LinkRequest request{LinkKind::Send, 0x00020001, 1633, 33140, -2, qv::kLinkToFront, 0x01020304};
  const std::array<uint8_t, 28> golden = {
      0x02, 0x00, 0x00, 0x00,  // kind: send
      0x01, 0x00, 0x02, 0x00,  // target
      0x61, 0x06, 0x00, 0x00,  // message 1633
      0x74, 0x81, 0x00, 0x00,  // wParam 33140
      0xFE, 0xFF, 0xFF, 0xFF,  // lParam -2
      0x01, 0x00, 0x00, 0x00,  // flags: to front
      0x04, 0x03, 0x02, 0x01,  // sender
  };
  EXPECT_EQ(qv::EncodeRequest(request), golden);
  const std::optional<qv::LinkRequest> decoded = qv::DecodeRequest(golden);
  ASSERT_TRUE(decoded);
  // Re-encoding the decoded request compares every field at once against the golden bytes.
  EXPECT_EQ(qv::EncodeRequest(*decoded), golden);
  // The signed field must come back as -2, not as its unsigned reading.
  EXPECT_EQ(decoded->lParam, -2);
}

TEST(LinkWire, ReplyIsStatusAndResult) {
  // Status Refused is 3; the result -7 is F9 FF FF FF.
  const std::array<uint8_t, 8> golden = {0x03, 0x00, 0x00, 0x00, 0xF9, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(qv::EncodeReply({LinkStatus::Refused, -7}), golden);
  const std::optional<qv::LinkReply> decoded = qv::DecodeReply(golden);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->status, LinkStatus::Refused);
  EXPECT_EQ(decoded->result, -7);
}

TEST(LinkWire, UnknownKindsFlagsAndStatusesDoNotDecode) {
  for (uint8_t kind : {0, 4, 0xFF}) {
    auto bytes = qv::EncodeRequest({});
    bytes[0] = kind;
    EXPECT_FALSE(qv::DecodeRequest(bytes)) << int(kind);
  }
  auto flags = qv::EncodeRequest({});
  // Byte 23 is the high byte of the flags field (bytes 20 to 23), so 0x80 sets a flag bit that no
  // known flag uses.
  flags[23] = 0x80;
  EXPECT_FALSE(qv::DecodeRequest(flags));
  for (uint8_t status : {0, 4}) {
    auto bytes = qv::EncodeReply({});
    bytes[0] = status;
    EXPECT_FALSE(qv::DecodeReply(bytes)) << int(status);
  }
}

}  // namespace
