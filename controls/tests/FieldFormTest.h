#pragma once
// The fixture of the multi-line field and choice combo tests: the edit fixture with the
// forms of tests/data/fields.form, the field controls registered, a menu responder, a
// temporary folder and a fake desktop opener that records what it was asked to open.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "base/PathList.h"
#include "controls/FieldControlsRegistration.h"
#include "controls/tests/EditFormTest.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/BlockingCalls.h"

namespace qv::test {

// Answers each popup menu with the next id (0 when none is left) and keeps what it offered.
class MenuScript : public qv::Responder {
 public:
  explicit MenuScript(std::vector<int> ids = {}) : ids_(std::move(ids)) { qv::SetResponder(this); }
  ~MenuScript() override { qv::SetResponder(nullptr); }
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    if (call.kind != "TrackPopupMenu") return std::nullopt;
    offered.push_back(call.choices);
    const int id = next_ < ids_.size() ? ids_[next_++] : 0;
    return qv::BlockingAnswer{id, ""};
  }
  // The labels of one menu with their ids, "Sub > Item=7".
  std::vector<std::string> Labels(size_t menu = 0) const {
    std::vector<std::string> labels;
    for (const qv::BlockingChoice& choice : offered.at(menu)) labels.push_back(choice.label + "=" + std::to_string(choice.id));
    return labels;
  }
  std::vector<std::vector<qv::BlockingChoice>> offered;

 private:
  std::vector<int> ids_;
  size_t next_ = 0;
};

class FieldFormTest : public EditFormTest {
 protected:
  static void SetUpTestSuite() {
    EditFormTest::SetUpTestSuite();
    RegisterFieldControls();
    ASSERT_EQ(LoadUIDescription(QV_CONTROLS_FIELD_FIXTURE), 0);
  }

  void SetUp() override {
    EditFormTest::SetUp();
    RegisterFieldControls();
    WriteBytes(opener_, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$QV_TEST_ARGS\"\n");
    ASSERT_EQ(chmod(opener_.c_str(), 0755), 0);
  }
  void TearDown() override {
    EditFormTest::TearDown();
    SetProgramDir(nullptr);
  }

  // Writes a file below the temporary folder, making its folders.
  void Write(const std::string& below, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir.Path(below)).parent_path());
    WriteBytes(dir.Path(below), bytes);
  }
  // The arguments the opener got, one a line.
  std::string Opened() const { return std::filesystem::exists(arguments_) ? ReadBytes(arguments_) : std::string(); }

  TempDir dir;

 private:
  std::string opener_ = dir.Path("opener");
  std::string arguments_ = dir.Path("arguments");
  ScopedEnv openerEnv_{"QV_DESKTOP_OPENER", opener_};
  ScopedEnv argumentsEnv_{"QV_TEST_ARGS", arguments_};
};

}  // namespace qv::test
