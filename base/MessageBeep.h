#pragma once
// A status-line message with a tone: the first tone of the setting "TÖNE", then the
// message.

#include "base/MsgPipe.h"
#include "base/Tone.h"

template <class... A>
int32_t PrintMessageBeep(CMsgPipeHandler::Fmt<A...> format, const A&... args) {
  PlayTone(0);
  return PrintMessage(format, args...);
}
