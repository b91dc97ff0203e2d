/*
 * Acts as the billing program's side of the host's window-message protocol, so the host's
 * end-to-end tests can drive it. Run reads the host and order arguments, checks the exchange
 * folder, creates the main window, opens the "commands" named pipe, publishes the window and posts
 * 1585, then runs the message loop until the window is destroyed. ReadCommands queues the lines
 * from the pipe, and WindowProc runs them on kRunCommands. A "handover" writes the exchange files,
 * posts 1584 and pumps messages until the host removes the booking file. Every event goes to
 * standard error, and ExitInstance, hooked as the exit step, posts 1586 when there is a host and
 * removes the pipe.
 */
#include "host/tests/testmodule/TestModule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>
#include <utility>

#include "base/Fatal.h"
#include "base/PumpedWait.h"
#include "base/Terminate.h"
#include "host/NewFile.h"
#include "platform/hostlink/HostArguments.h"
#include "platform/system/Clock.h"
#include "platform/system/FileBytes.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/Focus.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/MessageBox.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowStyles.h"

namespace qv::test {
namespace {

using namespace qv::literals;

constexpr UINT kHandedOver = 1584;
constexpr UINT kStarted = 1585;
constexpr UINT kEnded = 1586;
constexpr UINT kReloadCosts = 1589;
constexpr UINT kFocusOrder = 1602;
constexpr UINT kOrderCosts = 1616;
constexpr UINT kCostsWindow = 1633;
// The same wParam goes with both cost messages that "nebenkosten" sends.
constexpr WPARAM kCostsCommand = 33140;
// Posted by ReadCommands to the module's own main window so that queued command lines run inside
// WindowProc.
constexpr UINT kRunCommands = WM_APP;
constexpr int32_t kOrderId = 1;  // order 1001 of the demo office
constexpr int kPumpMs = 1000;     // each half of a round of the booking wait
// Registered in Run and used there for the main window; WindowProc serves every window of this
// class.
constexpr char kFrameClass[] = "TestModuleFrame";

// Set by the constructor and read by the static WindowProc, which has no other way to reach the
// module; the module must therefore exist before its window is created, which Run's order
// guarantees.
TestModule* current = nullptr;

std::string Number(int64_t value) { return std::to_string(value); }

// Today's local date as day, month and four-digit year, each separated by dots, used for the
// booking file's billing end and invoice date.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}

// Maps the command's kind number to the document type name written into both the document and the
// booking file; any kind outside 0 to 5 gets the generic name.
std::string ArtOf(int kind) {
  switch (kind) {
    case 0: return std::string("Schlußrechnung"_cp);
    case 1: return "Nebenrechnung";
    case 2: return "Abschlagsrechnung";
    case 3: return "Angebot";
    case 4: return std::string("Auftragsbestätigung"_cp);
    case 5: return "Lieferschein";
    default: return "Dokument";
  }
}

// One line of an exchange file: 11 fields written as "text", with CR LF; a double quote
// is written as "\rdblquote ", so a field never holds one.
std::string ExchangeLine(std::vector<std::string> fields) {
  // Pads to exactly 11 fields with empty ones, or cuts off extras, so every line has the same
  // shape: {"A","B"} gives "A","B", then nine empty quoted fields, each field followed by a comma,
  // then CR LF.
  fields.resize(11);
  std::string line;
  for (const std::string& field : fields) {
    line += '"';
    for (const char c : field) line += c == '"' ? std::string("\\rdblquote ") : std::string(1, c);
    line += "\",";
  }
  return line + "\r\n";
}

// The booking file in its order of keys; `words` are "KEY=value" from the command.
std::string BookingText(int kind, const std::vector<std::string>& words) {
  // Default keys in the order they are written; a KEY=value word from the command replaces the
  // value in place, so order never changes.
  std::vector<std::pair<std::string, std::string>> fixed = {
      {"KO", "HB,18.12.18"}, {"EURO_BUCHUNG", "J"}, {"__koformat", "%.V,%2N"}, {"ART", ArtOf(kind)},
      {std::string("ÖRF"_cp), "N"}, {"FORMULAR", "RECHNUNG"}, {"AUFTRAG", Number(kOrderId)}, {"ADRESSE", "1"},
      {"ABSCHNITT", "0"}, {"ABSCHNITTBIS", "2"}, {"ANTEIL_ZAEHLER", "100"}, {"ANTEIL_NENNER", "100"},
      {"ANTEILIGE_ANTEILE", "0.00"}, {"RECHNR", "2024100"}, {"LRECH", ""}, {"ANSATZ", "1"},
      {"RECHNUNGSANLAGE", "0"}, {"ABRECHVON", "01.01.2024"}, {"ABRECHBIS", Today()}, {"RECHDAT", Today()},
      {"UST_ALT", "N"}, {"USTSATZ", "1900"}, {"IST_VZA_NETTO", "J"}, {"EURO", "J"}, {"VORANSICHT", "N"},
      {"ADR_ZWISCHEN", "N"}, {"ABSCHLAGSNUMMER", ""}};
  // Words that are not fixed keys are sorted into three groups, so VZA and BUCHUNG lines land
  // after the fixed prepayment totals and extras before them.
  std::vector<std::string> extras, prepayments, bookings;
  for (const std::string& word : words) {
    const size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    auto line = std::find_if(fixed.begin(), fixed.end(), [&](const auto& entry) { return entry.first == key; });
    // A fixed key without "=" falls through to the extras and is written verbatim; "LRECH=" sets
    // an empty value, which drops that key from the output.
    if (line != fixed.end() && equals != std::string::npos)
      line->second = word.substr(equals + 1);
    else
      (key == "VZA" ? prepayments : key == "BUCHUNG" ? bookings : extras).push_back(word);
  }
  std::string text;
  // Keys with empty values are left out, except RECHNR, which is always written, even as
  // "RECHNR=".
  for (const auto& [key, value] : fixed)
    if (!value.empty() || key == "RECHNR") text += key + "=" + value + "\r\n";
  for (const std::string& line : extras) text += line + "\r\n";
  text += "__PF_VZA_NETTO=0.00EUR\r\n__PF_VZA_UST=0.00EUR\r\n";
  for (const std::string& line : prepayments) text += line + "\r\n";
  for (const std::string& line : bookings) text += line + "\r\n";
  // Each document its own hand-over id; then the end mark counting the bytes before it.
  static unsigned documents = 0;
  // Two 16-digit hex numbers, the process id and the document count, plus the terminator fit in 40
  // bytes; pid 4660 and the first document give 0000000000001234 followed by 0000000000000001.
  char kennung[40];
  std::snprintf(kennung, sizeof kennung, "%016x%016x", static_cast<unsigned>(getpid()), ++documents);
  text += "__KENNUNG=" + std::string(kennung) + "\r\n";
  // The count covers every byte before this line, including the __KENNUNG line; 900 bytes of text
  // give the final line "__ENDE=900".
  return text + "__ENDE=" + std::to_string(text.size()) + "\r\n";
}

// Paths are kept in code page 1252 and converted to UTF-8 only for the system call; a failed
// unlink is ignored.
void Delete(const std::string& path) { unlink(Cp1252ToUtf8(path).c_str()); }

bool Exists(const std::string& path) { return access(Cp1252ToUtf8(path).c_str(), F_OK) == 0; }

}  // namespace

// Records this instance for WindowProc; there is one module per process.
TestModule::TestModule(std::vector<std::string> args) : args_(std::move(args)) { current = this; }

int TestModule::Run() {
  // Hooked first, so that even the early fatal paths below run ExitInstance and tell the host that
  // the module ended.
  SetExitStepHook([this] { ExitInstance(); });
  // Without at least the host and order arguments there is nothing to talk to: the reason is
  // logged, shown in a message box, and the program ends.
  if (args_.size() < 2) {
    const std::string text("Dieses Programm läuft nur in Verbindung mit Quovel"_cp);
    Log("error " + text);
    MessageBox(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONERROR);
    TerminateProgram();
  }
  const HostAndUser host = ParseHostAndUser(args_[0]);
  if (!host.userMessage.empty()) Log("message " + host.userMessage);
  // A host handle of 0 leaves host_ null, which turns every later post or send to the host into a
  // no-op.
  if (host.hostWindow != 0) host_ = MakeHandle<HWND>(host.hostWindow);
  const OrderAndFirm order = ParseOrderAndFirm(args_[1]);
  if (!order.firmMessage.empty()) Log("message " + order.firmMessage);
  if (!link_.Error().empty()) Log("error " + link_.Error());

  // The exchange folder is the fourth argument; without it, or when it is not an existing
  // directory, the run ends through FatalError.
  if (args_.size() < 4) FatalError(0, "Kein Verzeichnis angegeben");
  folder_ = args_[3];
  struct stat info;
  if (stat(Cp1252ToUtf8(folder_).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    FatalError(30370, "Das Verzeichnis f\xFCr tempor\xE4re Dateien\n\"%s\"\nexistiert nicht", folder_);

  WNDCLASS frameClass;
  frameClass.lpfnWndProc = WindowProc;
  frameClass.lpszClassName = kFrameClass;
  RegisterClass(&frameClass);
  main_ = CreateWindowEx(0, kFrameClass, "Testmodul", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0,
                         CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr);
  if (!main_) FatalError(0, "Das Hauptfenster kann nicht angelegt werden");
  // Fatal error boxes from here on are owned by the main window.
  SetFatalBoxOwner(main_);
  OpenCommands();
  // A failed publish is only logged; the run goes on, but the host may not find the window.
  if (const PathResult endpoint = link_.Publish(main_); !endpoint) Log("error " + endpoint.error);
  Log("main " + Number(HandleValue(main_)) + " order " + order.order);
  // The host learns the main window's handle through wParam of this message.
  PostToHost(kStarted, HandleValue(main_), 0, false);

  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // Link messages that reach the main window are logged before dispatch, so tests can see what
    // arrived even when WindowProc ignores it.
    if (msg.hwnd == main_ && IsLinkMessage(msg.message)) Log("retrieved " + Number(msg.message));
    DispatchMessage(&msg);
  }
  // Runs the exit step hooked at the start once the loop ends; the exit code is wParam of WM_QUIT,
  // which is 0 as WM_DESTROY posts it.
  RunExitStep();
  return static_cast<int>(msg.wParam);
}

LRESULT TestModule::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TestModule& module = *current;
  switch (message) {
    case kReloadCosts:
      // Both host requests are only acknowledged and logged; 1602 also takes the focus to the main
      // window.
      module.Log("handled 1589");
      return 0;
    case kFocusOrder:
      SetFocus(window);
      module.Log("handled 1602");
      return 0;
    case kRunCommands:
      // Drains the whole queue, so one posted kRunCommands can run several lines, and a later post
      // may find the queue already empty.
      while (!module.pendingCommands_.empty()) {
        const std::string line = std::move(module.pendingCommands_.front());
        module.pendingCommands_.pop_front();
        module.RunCommand(line);
      }
      return 0;
    case WM_DESTROY:
      // Destroying the main window, as the "close" command does, ends the message loop in Run.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void TestModule::ExitInstance() {
  // Tells the host the module ended, but only when a host handle was given; the command pipe is
  // removed only when it was opened.
  if (host_) PostToHost(kEnded, 0, 0, false);
  if (commands_ >= 0) Delete(ExchangePath("commands"));
}

bool TestModule::PostToHost(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) {
  if (!host_) return false;
  // Bringing the host to the front is skipped when the host handle is the module's own window.
  const bool posted = link_.PostTo(host_, message, wParam, lParam, toFront && host_ != main_);
  Log("posted " + Number(message) + (posted ? "" : " (failed)"));
  return posted;
}

LRESULT TestModule::SendToHost(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) {
  // Without a host nothing is sent or logged, and the answer is 0.
  if (!host_) return 0;
  const LRESULT result = link_.SendTo(host_, message, wParam, lParam, toFront && host_ != main_);
  Log("sent " + Number(message) + " answer " + Number(result));
  return result;
}

void TestModule::OpenCommands() {
  const std::string path = Cp1252ToUtf8(ExchangePath("commands"));
  // The read end is opened non-blocking first, so that opening the module's own write end right
  // after does not block; mkfifo fails on an existing pipe, and then no commands can arrive.
  if (mkfifo(path.c_str(), 0600) != 0 || (commands_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0 ||
      (commandsWriter_ = open(path.c_str(), O_WRONLY | O_CLOEXEC)) < 0) {
    Log("error the command pipe cannot be made");
    return;
  }
  // From here on, readability of the pipe calls ReadCommands through the link's watch.
  link_.Watch(commands_, [this] { ReadCommands(); });
}

void TestModule::ReadCommands() {
  char buffer[1024];
  // Reads at most 1024 bytes per call; an empty or failed read changes nothing.
  const ssize_t count = read(commands_, buffer, sizeof buffer);
  if (count <= 0) return;
  pendingInput_.append(buffer, static_cast<size_t>(count));
  // Only complete lines are queued, converted from UTF-8 to 1252; a trailing partial line waits in
  // pendingInput_ for the rest.
  for (size_t end; (end = pendingInput_.find('\n')) != std::string::npos; pendingInput_.erase(0, end + 1))
    pendingCommands_.push_back(Utf8ToCp1252(pendingInput_.substr(0, end)));
  // Commands run in the window procedure, as a menu command would.
  PostMessage(main_, kRunCommands, 0, 0);
}

void TestModule::RunCommand(std::string_view line) {
  std::vector<std::string> words;
  // Splits on single spaces and skips empty words, so "handover  2" gives two words; a final word
  // without a space ends at the line's end.
  for (size_t start = 0; start < line.size();) {
    const size_t end = std::min(line.find(' ', start), line.size());
    if (end > start) words.emplace_back(line.substr(start, end - start));
    start = end + 1;
  }
  if (words.empty()) return;
  Log("command " + std::string(line));
  // "handover" needs a kind; without one it falls through to the unknown-command error.
  if (words[0] == "handover" && words.size() >= 2) {
    HandOver(words);
  } else if (words[0] == "nebenkosten") {
    SendToHost(kOrderCosts, kCostsCommand, kOrderId, true);
    SendToHost(kCostsWindow, kCostsCommand, static_cast<LPARAM>(HandleValue(main_)), true);
  } else if (words[0] == "close") {
    DestroyWindow(main_);
  } else if (words[0] == "fatal") {
    FatalError(0, "Testabbruch");
  } else {
    Log("error unknown command");
  }
}

void TestModule::HandOver(const std::vector<std::string>& words) {
  // A kind that is not a number reads as 0.
  const int kind = std::atoi(words[1].c_str());
  const std::string rechnung = ExchangePath("rechnung"), rechlv = ExchangePath("RECHLV"),
                    zusammen = ExchangePath("rechZusammen"), buchung = ExchangePath("buchung");
  // Any of these files still in the folder means the host has not finished with the last document,
  // so nothing is written.
  if (Exists(buchung) || Exists(rechlv) || Exists(zusammen)) {
    Log("error the previous document was not finished");
    return;
  }
  // A link or a file left in the folder is never written through.
  Delete(rechnung);
  const std::string text = ExchangeLine({ArtOf(kind), "Nr. 2024100"}) +
                           ExchangeLine({"Objekt \"Am Deich 12\"", std::string("Grundstück 118/4"_cp)}) +
                           ExchangeLine({"\\b ", "Honorar", "2.100,00"});
  // Writes the document, its positions and last the booking file, whose appearance completes the
  // hand-over; on failure the partial booking and position files are removed.
  if (!WriteNewFile(rechnung, text) || !WriteNewFile(rechlv, ExchangeLine({"Pos.", "Grenzstein"})) ||
      !WriteNewFile(buchung, BookingText(kind, {words.begin() + 2, words.end()}))) {
    Log("error the document files cannot be written");
    Delete(buchung);
    Delete(rechlv);
    return;
  }
  const std::string abgelehnt = ExchangePath("abgelehnt");
  // A refusal left from an earlier document is removed first, so only one written by the host for
  // this document is read afterwards.
  Delete(abgelehnt);
  // The handed-over message goes first; then the wait lasts until the host deletes the booking
  // file, and an unreachable host removes the remaining exchange files.
  if (!PostToHost(kHandedOver, 1, 0, true) || !WaitForBooking(buchung)) {
    Delete(buchung);
    Delete(rechlv);
    Delete(zusammen);
    Log(std::string("error Quovel ist nicht erreichbar. Das Dokument wurde nicht \xFC" "bergeben."));
  } else if (std::string reason; ReadFileBytes(abgelehnt, reason)) {
    Delete(abgelehnt);
    // Only the reason's first line, up to the first CR, is logged.
    Log("refused " + reason.substr(0, reason.find('\r')));
  } else {
    Log("booked");
  }
  // The position and summary files are removed whatever the outcome.
  Delete(rechlv);
  Delete(zusammen);
}

bool TestModule::WaitForBooking(const std::string& bookingPath) {
  // Each round checks that the host still answers, then pumps messages for two one-second halves,
  // so the main window keeps answering the host's messages during the wait; a host handle cleared
  // meanwhile ends the wait as a success.
  while (host_ && Exists(bookingPath)) {
    if (!link_.Probe(host_)) return false;
    Log(std::string("status Warte auf Abschluss durch Quovel"));
    PumpMessagesFor(kPumpMs);
    PumpMessagesFor(kPumpMs);
  }
  return true;
}

std::string TestModule::ExchangePath(std::string_view name) const {
  // Every exchange file is named after its base name plus the computer name, for example
  // "commands." followed by that name, inside the exchange folder.
  return JoinPath(folder_, std::string(name) + "." + ComputerName());
}

void TestModule::Log(std::string_view text) const {
  // Each line carries the process id, so output of several modules can be told apart; a failed
  // write is ignored.
  const std::string line = "testmodule[" + Number(getpid()) + "] " + Cp1252ToUtf8(text) + "\n";
  if (write(STDERR_FILENO, line.data(), line.size()) < 0) return;
}

}  // namespace qv::test
