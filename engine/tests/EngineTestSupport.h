#pragma once
// The engine's test fixture: a fixture office database, the newest edition's descriptor
// with recording callbacks, a fixed clock, installation settings, an in-memory invoice-text
// store, the run's calculation store and order context, and fatal ends seen as exceptions.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Datum.h"
#include "base/Fatal.h"
#include "base/InstallationSetting.h"
#include "base/PathList.h"
#include "base/Terminate.h"
#include "data/tests/CursorTestSupport.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/EditionFiles.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/InstallationFile.h"
#include "engine/Kostentraeger.h"
#include "engine/RechnungstextStore.h"
#include "engine/ZeitDaten.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

struct ProcessEnded {
  int exitCode;
};

// Invoice texts in memory: an empty text deletes, an id replaces, else a new id.
class MemoryTextStore : public RechnungstextStore {
 public:
  CString Load(int32_t id) override {
    ++loads;
    const auto found = texts.find(id);
    return found == texts.end() ? CString() : found->second;
  }
  int32_t Save(const CString& text, int32_t id) override {
    ++saves;
    if (text.IsEmpty()) {
      texts.erase(id);
      return 0;
    }
    if (id == 0) id = nextId++;
    texts[id] = text;
    return id;
  }
  int calls() const { return loads + saves; }

  std::map<int32_t, CString> texts;
  int32_t nextId = 900;
  int loads = 0;
  int saves = 0;
};

// CursorTest's database and sinks, with the database built once per program from the
// schema and copied for each test.
class EngineTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    static const TempDir templateFolder;
    static const std::string templatePath = [] {
      const std::string path = templateFolder.Path("office.db");
      CreateOfficeDatabase(path);
      return path;
    }();
    path = folder.Path("office.db");
    std::filesystem::copy_file(templatePath, path);
    real = OpenSession(path);
    ASSERT_TRUE(real);
    recording = std::make_unique<RecordingSession>(*real);
    SetDbSessionForTests(recording.get());
    descriptor.stateCode = "HB";
    descriptor.stateName = "Bremen";
    descriptor.ordinanceKind = 9;
    descriptor.ordinanceDate = 0xED92;
    descriptor.maxPositions = 580;
    // The newest edition's new-table callback: split kind 1, every share 100, the header's
    // bearer the only one with a share.
    descriptor.parameters.splitCallback = [](int, int, char*) {
      SetAufteilungsart(1);
      SetAlleKostentraegerAnteile(100);
      SetKopfKostentraeger(GetEinzigerKostentraeger());
      return 0;
    };
    descriptor.parameters.copyTextsCallback = [this](CRechAnsatz& source, CRechAnsatz& target) {
      copies.emplace_back(&source, &target);
    };
    SetFeeOrdinance(&descriptor);
    SetClockForTests([this] { return today; });
    SetInstallationSettingReader([this](const CString& name) -> std::optional<CString> {
      const auto found = settings.find(std::string(name));
      if (found == settings.end()) return std::nullopt;
      return CString(found->second);
    });
    SetRechnungstextStore(&texts);
    SetCurrentRechAnsatz(&ansatz);
    SetAuftragKontext(&kontext);
    SetFatalBoxHook([this](const FatalBox& box) { fatalTexts.emplace_back(box.text); });
    SetProcessEndHook([](int exitCode) { throw ProcessEnded{exitCode}; });
    ForgetRechPathForTests();
    ForgetInstallationFileForTests();
    FreeKostentraeger();
    FreeZeitDaten();
    InitAnsatzKopf(nullptr);
  }

  void TearDown() override {
    SetProcessEndHook([](int exitCode) { std::exit(exitCode); });
    SetFatalBoxHook(nullptr);
    SetAuftragKontext(nullptr);
    SetCurrentRechAnsatz(nullptr);
    SetRechnungstextStore(nullptr);
    SetInstallationSettingReader(nullptr);
    SetClockForTests({});
    SetFeeOrdinance(nullptr);
    SetProgramDir(nullptr);
    SetDbSessionForTests(nullptr);
    PipeTest::TearDown();
  }

  // The texts of the errors the box sink was given.
  std::vector<std::string> Errors() const {
    std::vector<std::string> found;
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == MSG_ERROR) found.emplace_back(packet.text);
    return found;
  }

  void Run(std::string_view sql) { ASSERT_TRUE(real->Execute(sql)) << real->Errors().front().message; }

  // The order "A-11": row 11 (section 0, fixed price 1000.00) and row 12 (section 1,
  // 234.56), created 01.02.2018.
  void AddOrder() {
    Run(R"(INSERT INTO QVAuftrag (ID, Nummer, Abschnitt, Abschnittname, Festpreis) VALUES
           (11, 'A-11', 0, 'Haupt', 1000), (12, 'A-11', 1, 'Teil', 234.56))");
    Run(R"(INSERT INTO QVVorgang ("#Auftrag", "#Vorgangsart", Datum) VALUES (11, 1, '2018-02-01'))");
  }

  // The rows of QVRechnungsansatz: ID, typ, Ansatznr, lfdNummer, #Auftrag, Ansatzname, Daten.
  std::vector<std::vector<std::string>> StoredRows() {
    std::optional<DbResult> result =
        real->Execute(R"(SELECT ID, typ, Ansatznr, lfdNummer, "#Auftrag", Ansatzname, Daten FROM QVRechnungsansatz
                         ORDER BY ID)");
    EXPECT_TRUE(result);
    return result ? result->rows : std::vector<std::vector<std::string>>{};
  }

  TempDir folder;
  std::string path;
  std::unique_ptr<SqliteSession> real;
  std::unique_ptr<RecordingSession> recording;
  FeeOrdinanceDescriptor descriptor;
  std::vector<std::pair<CRechAnsatz*, CRechAnsatz*>> copies;
  LocalDate today{2024, 3, 5};
  std::map<std::string, std::string> settings;
  MemoryTextStore texts;
  CRechAnsatz ansatz;
  CAuftragKontext kontext;
  std::vector<std::string> fatalTexts;
};

}  // namespace qv::test
