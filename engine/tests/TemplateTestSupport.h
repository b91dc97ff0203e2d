/*
 * The fakes answer the engine through overridden hooks, using maps and fields each test fills
 * directly. TemplateTest::SetUp installs them, together with a temporary-file namer, and TearDown
 * frees the engine's global tables and uninstalls them in reverse order. FakeBookkeeping keeps
 * plain bookings apart from nested pre-recordings that can later be replayed. LoadTemplate,
 * Preview and Errors wrap the usual steps of loading, running and reading back messages.
 */
#pragma once
// Fakes of what the template engine asks of its surroundings, and a fixture that installs
// them with a capturing message pipe, fresh output masks and a temporary folder for the
// exchange files (computer name "PC01").

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/ComputerUserName.h"
#include "base/tests/PipeTestSupport.h"
#include "engine/FeeTable.h"
#include "engine/OutputSink.h"
#include "engine/ProcedureRunner.h"
#include "engine/RunError.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "engine/TemplateFile.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

class FakeEnvironment : public TemplateEnvironment {
 public:
  // An unknown name answers a default-constructed provider, which callers can test for absence.
  KeywordProvider FindKeywordProvider(std::string_view name) const override {
    const auto found = providers.find(std::string(name));
    return found == providers.end() ? KeywordProvider() : found->second;
  }
  void AfterScriptRun() override { ++afterRuns; }
  // A name starting with '/' is checked as given; any other name is rewritten to rechPath + "/" +
  // name even when no such file exists, so "teil.rtx" becomes "<folder>/teil.rtx".
  bool ResolveRechPath(std::string& name) const override {
    if (!name.empty() && name[0] == '/') return std::filesystem::exists(name);
    name = rechPath + "/" + name;
    return std::filesystem::exists(name);
  }
  bool IsKopfEuro() const override { return kopfEuro; }
  std::string GetInstallationString(std::string_view key) const override {
    const auto found = installation.find(std::string(key));
    return found == installation.end() ? std::string() : found->second;
  }
  bool HasAnsatzBlock(int type, int serial) const override { return blocks.count({type, serial}) > 0; }
  // The map is ordered by type, then serial, so the first match is the smallest serial at or after
  // start. With (9, 1) and (9, 3) stored and start 2, the answer is 3; with no match it is -1.
  // Only presence counts; the bool values are ignored.
  int FindNextAnsatzBlock(int type, int start) const override {
    for (const auto& [key, present] : blocks)
      if (key.first == type && key.second >= start) return key.second;
    return -1;
  }

  std::map<std::string, KeywordProvider> providers;
  std::map<std::string, std::string> installation;
  std::map<std::pair<int, int>, bool> blocks;
  std::string rechPath;
  bool kopfEuro = true;
  int afterRuns = 0;
};

// Accounts and a pre-recording store kept in memory, as the document's would be.
class FakeBookkeeping : public DocumentBookkeeping {
 public:
  struct Booking {
    int32_t account;
    int64_t cents;
    bool clear;
    bool operator==(const Booking&) const = default;
  };
  struct Recording {
    std::string text;
    double total = 0;
    std::vector<Booking> bookings;
  };

  // A booking goes into the innermost active recording, active.back(), and into the plain list
  // only when none is active.
  void Buche(int32_t account, int64_t cents, bool clear) override {
    if (!active.empty()) recordings[active.back()].bookings.push_back({account, cents, clear});
    else bookings.push_back({account, cents, clear});
  }
  // Recordings nest as a stack of keys; operator[] creates the entry if absent, so restarting a
  // key adds to what it already holds. VormerkEnde, VormerkText and VormerkSumme need an active
  // recording.
  void VormerkStart(std::string_view key) override {
    active.emplace_back(key);
    recordings[active.back()];
  }
  void VormerkEnde() override { active.pop_back(); }
  bool VormerkAktiv() const override { return !active.empty(); }
  void VormerkText(std::string_view text) override { recordings[active.back()].text += text; }
  void VormerkSumme(double value) override { recordings[active.back()].total += value; }
  // The recording is copied before erase, because erase destroys the map entry. Its text is
  // written to the output and its bookings are replayed through Buche with clear set to false, so
  // they land in whichever recording is active then. An unknown key answers 0 and writes nothing.
  double VormerkAbrufen(std::string_view key) override {
    const auto found = recordings.find(std::string(key));
    if (found == recordings.end()) return 0;
    const Recording recording = found->second;
    recordings.erase(found);
    WriteOutputText(recording.text);
    for (const Booking& booking : recording.bookings) Buche(booking.account, booking.cents, false);
    return recording.total;
  }
  void VormerkLoeschen(std::string_view key) override { recordings.erase(std::string(key)); }
  void VormerkClear() override {
    recordings.clear();
    active.clear();
  }
  bool IsLieferschein() const override { return deliveryNote; }
  void DiscardDocument() override { ++discarded; }

  std::vector<Booking> bookings;
  std::map<std::string, Recording> recordings;
  std::vector<std::string> active;
  bool deliveryNote = false;
  int discarded = 0;
};

class TemplateTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    environment.rechPath = folder.Path();
    SetTemplateEnvironment(&environment);
    SetDocumentBookkeeping(&bookkeeping);
    // Temporary names take the computer name set by the fixture, so "X" becomes "X.PC01" inside
    // the folder.
    SetTempFileNamer([this](std::string_view name) { return folder.Path(std::string(name) + "." + std::string(GetComputerNameText())); });
    InitAusgabeMasken();
  }
  // Frees the engine's global tables while the fakes they were loaded with are still installed,
  // then uninstalls them and finally tears down the pipe.
  void TearDown() override {
    FreeScriptVariables();
    FreeRtxFile();
    FreeFeeTables();
    FreeAusgabeMasken();
    SetTempFileNamer(nullptr);
    SetTemplateEnvironment(nullptr);
    SetDocumentBookkeeping(nullptr);
    PipeTest::TearDown();
  }

  // Writes the template into the folder and reads it; answers LoadRtxFile's result.
  int LoadTemplate(std::string_view text, const std::string& name = "QVHB1218.RTX") {
    WriteBytes(folder.Path(name), text);
    return LoadRtxFileFrom(folder.Path(name));
  }

  // A preview: "ANZEIGEN" run into a string.
  std::string Preview(std::string_view procedure = "ANZEIGEN") {
    // The variables are freed and the output is closed only when the procedure ran; otherwise the
    // answer is an empty string.
    OpenScriptOutput("STRING:");
    InitScriptVariables();
    const bool ok = RunScriptProcedureOrAbandon(procedure);
    std::string text;
    if (ok) {
      FreeScriptVariables();
      CloseScriptOutput(text);
    }
    return text;
  }

  // The texts of the error messages shown so far.
  std::vector<std::string> Errors() const {
    // Only MSG_ERROR packets are kept, in the order shown. Tests clear box.calls between loads so
    // each check sees one load's messages.
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == MSG_ERROR) texts.emplace_back(static_cast<std::string_view>(packet.text));
    return texts;
  }

  // Members are built in declaration order, so the computer name is set before the folder and
  // fakes exist, and it is restored last.
  ScopedEnv computer{"QV_COMPUTERNAME", "PC01"};
  TempDir folder;
  FakeEnvironment environment;
  FakeBookkeeping bookkeeping;
};

}  // namespace qv::test
