#pragma once
// One message on its way through the message pipe: kind, routing, texts and the answer.
// Each thread fills its own packet (CMsgPipeHandler::GetPacket); a dispatch resets it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/mfc/String.h"

// Kinds of message, one bit each; a sink entry takes a mask of them.
inline constexpr int32_t MSG_STATUSLINE = 1;
inline constexpr int32_t MSG_NOTE = 2;
inline constexpr int32_t MSG_WARNING = 4;
inline constexpr int32_t MSG_ERROR = 8;
inline constexpr int32_t MSG_QUESTION = 16;
inline constexpr int32_t MSG_INFO = 32;
inline constexpr int32_t MSG_ACK = 64;  // a message with the single answer "&OK"

// Channel bits of a message and of a sink.
inline constexpr int32_t MSGCHANNEL_LOG = 1;
inline constexpr int32_t MSGCHANNEL_STATUS = 2;
inline constexpr int32_t MSGCHANNEL_BOX = 4;
inline constexpr int32_t MSGCHANNEL_ALL = 8;

// Texts, captions and choice lists are cut to this many bytes.
inline constexpr size_t kMsgTextMax = 1535;

struct CMSGPacket {
  int32_t kind = 0;  // 0: not chosen yet
  int32_t level = 100;
  int32_t channel = MSGCHANNEL_ALL;
  CString caption;  // empty: the application's name
  CString text;
  CString choices;  // comma-separated, "&" before the hotkey letter; empty: "&OK"
  int32_t defaultIndex = 0;
  int32_t answer = -1;  // -1: not answered yet
  int32_t choiceCount = 0;
  int32_t timeout = 0;  // milliseconds; 0: none
  int32_t messageId = 0;
  int32_t helpId = 0;  // help topic of the message; 0: none
  int32_t storeAllowed = 0;
  int32_t extra = 0;

  // Back to the values of a fresh packet, keeping the text, the choice count and the
  // store-allowed flag.
  void Reset();

  // How many answers the sinks offer: the non-empty items of the choices, or the one
  // answer "&OK" when there are none.
  int32_t CountAnswers() const;

  // The status-line form of an answered message: the text, a blank and the chosen answer
  // with its hotkey letter in brackets ("Frage [J]a"); a negative answer shows the first
  // choice, an answer past the end none. The text alone when there are no choices.
  CString GetTextWithAnswer() const;
};

// The non-empty items of a comma-separated choice list, in order.
std::vector<std::string_view> NonEmptyChoices(std::string_view choices);

// The rank of a kind for the status area, by its first bit in the order 16, 8, 4, 32, 2, 1.
int KindToRank(int32_t kind);

// The text cut to kMsgTextMax bytes.
CString CutMessageText(std::string_view text);
