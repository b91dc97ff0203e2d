#pragma once
// The message pipe: every message to the user (status lines, notes, warnings, errors,
// questions, acknowledgements) goes to the handler, which passes it to the registered
// sinks whose kind mask and channel match, highest order key first, and returns the index
// of the chosen answer (0 = the first choice).
//
// Emitters take a printf format checked against its arguments at compile time, or a
// string id whose format is checked at run time (shown unchanged when it does not fit).
// Text from files, databases or providers is passed as a "%s" argument, or whole through
// EmitText; it is never used as a format.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/BaseStrings.h"
#include "base/DecisionTab.h"
#include "platform/win32/MessageBox.h"
#include "base/MessageFormat.h"
#include "base/MsgPacket.h"
#include "base/MsgPipeBase.h"
#include "base/ZanTls.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/StringTable.h"

class CMsgPipeHandler {
 public:
  static constexpr size_t kMaxPipes = 32;

  template <class... A>
  using Fmt = qv::FormatString<std::type_identity_t<A>...>;

  CMsgPipeHandler() = default;
  CMsgPipeHandler(const CMsgPipeHandler&) = delete;
  CMsgPipeHandler& operator=(const CMsgPipeHandler&) = delete;

  // The process-wide handler.
  static CMsgPipeHandler& GetGlobal();

  // The calling thread's packet: what the next message will carry, and after a message
  // its text.
  static CMSGPacket& GetPacket();

  // Registers a sink for the kinds of kindMask; channel 0 takes the sink's own bits.
  // Answers 1, or 0 for a null sink or a full table (then a warning goes to the sinks
  // already registered). The handler does not own its sinks.
  int AddPipe(CMsgPipeBase* sink, int32_t kindMask, int32_t orderKey, int32_t channel = 0);
  // Answers how many entries of the sink were removed.
  int RemovePipe(CMsgPipeBase* sink);

  CDecisionTab& GetDecisionTab() { return decisions_; }

  // Settings of the calling thread's next message.
  void SetChoices(std::string_view choices, int32_t defaultIndex);  // empty: none
  void SetChoicesId(UINT id, int32_t defaultIndex);                 // missing id: "&OK"
  void SetChannel(int32_t bits);  // replaces "every sink" by these channels
  void SetHelpId(int32_t helpId);  // the help topic the sinks offer with the message

  template <class... A>
  int32_t Message(Fmt<A...> format, const A&... args) {
    return EmitText(MSG_STATUSLINE, qv::Format(format, args...));
  }
  template <class... A>
  int32_t StatusText(Fmt<A...> format, const A&... args) {
    SetChannel(MSGCHANNEL_STATUS);
    return EmitText(MSG_STATUSLINE, qv::Format(format, args...));
  }
  template <class... A>
  int32_t Note(Fmt<A...> format, const A&... args) {
    return EmitText(MSG_NOTE, qv::Format(format, args...));
  }
  template <class... A>
  int32_t Warning(Fmt<A...> format, const A&... args) {
    return EmitText(MSG_WARNING, qv::Format(format, args...));
  }
  template <class... A>
  int32_t Error(Fmt<A...> format, const A&... args) {
    return EmitText(MSG_ERROR, qv::Format(format, args...));
  }
  // A yes/no question ("&Ja,&Nein").
  template <class... A>
  int32_t Ask(int32_t defaultIndex, Fmt<A...> format, const A&... args) {
    SetChoicesId(IDS_CHOICES_YES_NO, defaultIndex);
    return EmitText(MSG_QUESTION, qv::Format(format, args...));
  }
  template <class... A>
  int32_t Acknowledge(Fmt<A...> format, const A&... args) {
    SetChoicesId(IDS_CHOICES_OK, 0);
    return EmitText(MSG_ACK, qv::Format(format, args...));
  }
  template <class... A>
  int32_t Emit(int32_t kind, Fmt<A...> format, const A&... args) {
    return EmitText(kind, qv::Format(format, args...));
  }

  // Messages whose format is the string of an id; the id becomes the message id, by which
  // a stored answer is found. A missing id gives an empty text without a message id.
  template <class... A>
  int32_t EmitId(int32_t kind, UINT id, const A&... args) {
    const std::optional<std::string_view> format = qv::LookupString(id);
    if (!format) return EmitPrepared(kind, {}, 0);
    return EmitPrepared(kind, FormatFromData(*format, args...), id);
  }
  template <class... A>
  int32_t MessageId(UINT id, const A&... args) {
    return EmitId(MSG_STATUSLINE, id, args...);
  }
  template <class... A>
  int32_t ErrorId(UINT id, const A&... args) {
    return EmitId(MSG_ERROR, id, args...);
  }
  template <class... A>
  int32_t AskId(UINT id, int32_t defaultIndex, const A&... args) {
    SetChoicesId(IDS_CHOICES_YES_NO, defaultIndex);
    return EmitId(MSG_QUESTION, id, args...);
  }

  // An error, then the box "Das Programm wird beendet!", then CMPHFatalErrorException.
  template <class... A>
  [[noreturn]] void Fatal(Fmt<A...> format, const A&... args) {
    FatalText(qv::Format(format, args...));
  }
  [[noreturn]] void FatalText(std::string_view text);

  // A message whose text is final (never read as a format).
  int32_t EmitText(int32_t kind, std::string_view text) { return EmitPrepared(kind, text, 0); }

  // The framework's message box: buttons and icon of the type choose choices and kind;
  // answers IDOK, IDCANCEL, ... The help id is not used.
  int MessageBox(std::string_view text, UINT type, UINT helpId);

 private:
  struct Entry {
    CMsgPipeBase* sink;
    int32_t kindMask;
    int32_t orderKey;
    int32_t channel;
  };

  int32_t EmitPrepared(int32_t kind, std::string_view text, UINT messageId);
  int32_t DeliverToSinks(CMSGPacket& message);

  std::recursive_mutex lock_;  // registration only
  std::vector<Entry> entries_;
  const int32_t minLevel_ = 0;  // messages below it reach no sink
  CDecisionTab decisions_;
};

// Each thread's own handler; none is installed by the program itself, so messages go to
// the process-wide handler. Tests install one to see the messages of their thread.
class CTMsgPipeHandler {
 public:
  // The calling thread's handler, else the process-wide one.
  static CMsgPipeHandler& GetCurrent();
  // Installs a handler for the calling thread; null returns it to the process-wide one.
  static void SetCurrent(CMsgPipeHandler* handler);
};

// A yes/no question with the default "Ja"; true when the answer is "Ja".
template <class... A>
bool AskYes(CMsgPipeHandler::Fmt<A...> format, const A&... args) {
  return CTMsgPipeHandler::GetCurrent().Ask(0, format, args...) == 0;
}

// A status-line message.
template <class... A>
int32_t PrintMessage(CMsgPipeHandler::Fmt<A...> format, const A&... args) {
  return CTMsgPipeHandler::GetCurrent().Message(format, args...);
}

// A framework message box with OK (an error); answers its result.
template <class... A>
int ShowMessageBox(CMsgPipeHandler::Fmt<A...> format, const A&... args) {
  return CTMsgPipeHandler::GetCurrent().MessageBox(qv::Format(format, args...), MB_OK, 0);
}
