#pragma once
// A sink of the message pipe: shows or records the messages the handler passes it.

#include <cstdint>

#include "base/MsgPacket.h"

class CMsgPipeBase {
 public:
  explicit CMsgPipeBase(int32_t channel) : channel_(channel) {}
  virtual ~CMsgPipeBase() = default;

  // Shows the message. A sink that answers writes the chosen index into packet.answer and
  // returns it; a sink that finds an answer already set shows nothing.
  virtual int32_t Put(CMSGPacket& packet) = 0;

  // The sink's own channel bits.
  int32_t GetChannel() const { return channel_; }

 private:
  int32_t channel_;
};
