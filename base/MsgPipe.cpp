/*
 * Implements the message pipe handler. There is a process-wide handler and optional per-thread
 * handlers, a per-thread packet that the Set calls fill before the next message, and a sink table
 * kept sorted by order key. Emitting stamps kind, text and message id into the thread's packet;
 * EmitPrepared then passes a copy to DeliverToSinks. DeliverToSinks applies a stored decision,
 * calls each matching sink and falls back to the default answer. The registration lock covers only
 * the table, and delivery works on a snapshot of it, so sinks can register, remove or emit while a
 * message is being delivered.
 */
#include "base/MsgPipe.h"

#include <algorithm>
#include <iterator>

#include "base/MPHFatalErrorException.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// Function-local statics are built on first use, so they do not depend on the order in which
// globals of other files are initialized.
CZanTls<CMSGPacket>& ThreadPackets() {
  static CZanTls<CMSGPacket> packets;
  return packets;
}

CZanTls<CMsgPipeHandler*>& ThreadHandlers() {
  static CZanTls<CMsgPipeHandler*> handlers;
  return handlers;
}

// Error icons, missing icons and unknown icons all make an error message.
int32_t KindOfIcon(UINT icon) {
  switch (icon) {
    case MB_ICONQUESTION: return MSG_QUESTION;
    case MB_ICONWARNING: return MSG_WARNING;
    case MB_ICONINFORMATION: return MSG_INFO;
    default: return MSG_ERROR;
  }
}

}  // namespace

CMsgPipeHandler& CMsgPipeHandler::GetGlobal() {
  static CMsgPipeHandler handler;
  return handler;
}

CMSGPacket& CMsgPipeHandler::GetPacket() { return ThreadPackets().Get(); }

int CMsgPipeHandler::AddPipe(CMsgPipeBase* sink, int32_t kindMask, int32_t orderKey, int32_t channel) {
  if (!sink) return 0;
  {
    std::lock_guard guard(lock_);
    if (entries_.size() < kMaxPipes) {
      // The sink's own channel is read once here, at registration.
      entries_.push_back({sink, kindMask, orderKey, channel != 0 ? channel : sink->GetChannel()});
      // stable_sort keeps equal keys in registration order, so among sinks with the same key the
      // earlier one is called first.
      std::stable_sort(entries_.begin(), entries_.end(),
                       [](const Entry& a, const Entry& b) { return a.orderKey > b.orderKey; });
      return 1;
    }
  }
  // The warning goes out only after the guard's scope has ended, so sinks are not called while the
  // registration lock is held.
  EmitText(MSG_WARNING, "Max. Anz. der Pipe Pointer überschritten"_cp);
  return 0;
}

int CMsgPipeHandler::RemovePipe(CMsgPipeBase* sink) {
  std::lock_guard guard(lock_);
  // A sink registered several times loses all of its entries at once.
  return static_cast<int>(std::erase_if(entries_, [sink](const Entry& entry) { return entry.sink == sink; }));
}

void CMsgPipeHandler::SetChoices(std::string_view choices, int32_t defaultIndex) {
  CMSGPacket& packet = GetPacket();
  packet.choices = CutMessageText(choices);
  // choiceCount counts raw items of the uncut text, empty ones included ("&Ja,,&Nein" gives 3),
  // unlike CountAnswers.
  packet.choiceCount = choices.empty() ? 0 : static_cast<int32_t>(std::ranges::count(choices, ',') + 1);
  packet.defaultIndex = defaultIndex;
}

void CMsgPipeHandler::SetChoicesId(UINT id, int32_t defaultIndex) {
  if (const std::optional<std::string_view> choices = qv::LookupString(id))
    SetChoices(*choices, defaultIndex);
  else
    SetChoices("&OK", 0);
}

void CMsgPipeHandler::SetChannel(int32_t bits) {
  CMSGPacket& packet = GetPacket();
  // Only the "every sink" bit is cleared, so bits set earlier for the same message remain:
  // SetChannel(LOG) then SetChannel(STATUS) gives 3, and SetChannel(0) alone gives 0, which
  // EmitPrepared does not deliver.
  packet.channel = (packet.channel & ~MSGCHANNEL_ALL) | bits;
}

void CMsgPipeHandler::SetHelpId(int32_t helpId) { GetPacket().helpId = helpId; }

void CMsgPipeHandler::FatalText(std::string_view text) {
  EmitText(MSG_ERROR, text);
  // The closing box is an error of its own, delivered before the throw; the exception carries the
  // cut text.
  MessageBox("Das Programm wird beendet!", MB_OK, 0);
  throw CMPHFatalErrorException(CutMessageText(text));
}

int CMsgPipeHandler::MessageBox(std::string_view text, UINT type, UINT /*helpId*/) {
  static constexpr struct {
    UINT choices;
    int results[3];  // of the answers 0, 1 and 2; any other answer is IDCANCEL
  } kButtons[] = {
      {IDS_CHOICES_OK, {IDOK, IDCANCEL, IDCANCEL}},
      {IDS_CHOICES_OK_CANCEL, {IDOK, IDCANCEL, IDCANCEL}},
      {IDS_CHOICES_ABORT_RETRY_IGNORE, {IDABORT, IDRETRY, IDIGNORE}},
      {IDS_CHOICES_YES_NO_CANCEL, {IDYES, IDNO, IDCANCEL}},
      {IDS_CHOICES_YES_NO, {IDYES, IDNO, IDCANCEL}},
      {IDS_CHOICES_RETRY_CANCEL, {IDRETRY, IDCANCEL, IDCANCEL}},
      {IDS_CHOICES_CANCEL_TRY_CONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}},
  };
  const UINT buttons = type & MB_TYPEMASK;
  // Button codes 7 to 15 have no entry: no choices are set, and the result is IDCANCEL.
  const bool known = buttons < std::size(kButtons);
  if (known) SetChoicesId(kButtons[buttons].choices, 0);
  const int32_t answer = EmitText(KindOfIcon(type & MB_ICONMASK), text);
  if (!known || answer < 0 || answer > 2) return IDCANCEL;
  // The answer is an index into the choice list: answer 1 in a yes/no/cancel box gives IDNO, and
  // the default answer 0 gives IDOK or IDYES.
  return kButtons[buttons].results[answer];
}

int32_t CMsgPipeHandler::EmitPrepared(int32_t kind, std::string_view text, UINT messageId) {
  CMSGPacket& packet = GetPacket();
  // A kind already set on the thread's packet is kept; the emitter's kind only fills a packet that
  // has none.
  if (packet.kind == 0) packet.kind = kind;
  packet.text = CutMessageText(text);
  // A zero id keeps any id already on the packet.
  if (messageId != 0) packet.messageId = static_cast<int32_t>(messageId);
  if (packet.channel == 0) {
    // Not delivered; its settings must not carry over to the next message.
    const int32_t answer = packet.defaultIndex;
    packet.Reset();
    return answer;
  }
  // Sinks may emit messages of their own while this one is delivered: deliver a copy and
  // leave the reset packet, with this message's text, to the thread afterwards.
  CMSGPacket message = packet;
  packet.Reset();
  const int32_t answer = DeliverToSinks(message);
  // Reset keeps the delivered text, so afterwards GetPacket().text holds this message's text while
  // the other settings start fresh, replacing whatever a nested message left.
  message.Reset();
  GetPacket() = std::move(message);
  return answer;
}

int32_t CMsgPipeHandler::DeliverToSinks(CMSGPacket& message) {
  CDecisionTab::entry_t stored;
  // Only messages with an id can have a stored decision; a stored index outside the message's
  // answers is ignored.
  if (message.messageId != 0 && decisions_.Lookup(static_cast<uint32_t>(message.messageId), stored)) {
    if (stored.type == CDecisionTab::TYPE_DEFAULT)
      message.answer = message.defaultIndex;
    else if (stored.type == CDecisionTab::TYPE_STORED && stored.index >= 0 && stored.index < message.CountAnswers())
      message.answer = stored.index;
  }
  std::vector<Entry> entries;
  {
    std::lock_guard guard(lock_);
    entries = entries_;
  }
  for (const Entry& entry : entries) {
    // A message for every channel reaches each sink; otherwise one shared bit is enough. The kind
    // must lie wholly within the sink's mask: kind 9 needs both 8 and 1 in the mask.
    const bool channelMatches = message.channel == MSGCHANNEL_ALL || (message.channel & entry.channel) != 0;
    const bool kindMatches = (message.kind & ~entry.kindMask) == 0;
    if (channelMatches && kindMatches && message.level >= minLevel_) entry.sink->Put(message);
  }
  // An answer still at -1 after all sinks becomes the default index.
  if (message.answer == -1) message.answer = message.defaultIndex;
  return message.answer;
}

CMsgPipeHandler& CTMsgPipeHandler::GetCurrent() {
  CMsgPipeHandler** own = ThreadHandlers().Find();
  // A thread entry that exists but holds null also falls back to the process-wide handler.
  return own && *own ? **own : CMsgPipeHandler::GetGlobal();
}

void CTMsgPipeHandler::SetCurrent(CMsgPipeHandler* handler) {
  if (handler)
    ThreadHandlers().Get() = handler;
  else
    ThreadHandlers().Release();
}
