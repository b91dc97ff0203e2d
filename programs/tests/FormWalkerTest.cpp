// Every form a user can reach, looked at as the user sees it: each program starts on the
// demo office, every command of its menus is chosen and every button of its tool bars
// pressed; each window that comes up is checked from its automation tree and its picture
// (platform/display/tests/support/FormCheck.h), the main window again after it, then the
// window is dismissed as a user would (No, Cancel, Close, Escape). Dialogs are checked once
// more after a drop-down list of theirs closed and after a calculator popup closed; the
// print dialogs of the documents also after a message box. The pictures of the windows
// with faults are kept under form-walker/ in the test's folder.

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>

#include <gtest/gtest.h>

#include "editions/common/tests/EditionsOfTheBuild.h"
#include "host/tests/ProgramDriver.h"
#include "platform/display/AutomationClient.h"
#include "platform/display/tests/support/FormCheck.h"
#include "platform/display/tests/support/XServerScreen.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/GdiObjects.h"

namespace form_walker_test {
namespace {

using qv::test::ProgramDriver;

struct WalkedProgram {
  const char* edition;
  const char* program;
  const char* title;
  // The boundary position whose amount field (with its calculator) takes input once the
  // position was stored with UE; 0 where no form has an amount field that takes input.
  int amountPosition;
};

std::ostream& operator<<(std::ostream& out, const WalkedProgram& walked) { return out << walked.program; }

const WalkedProgram kPrograms[] = {
    {"e2018", "tarvo4", "Bremen, Dezember 2018", 0},
    {"e2014", "tarvo3", "Bremen, Dezember 2014", 0},
    {"e2011", "tarvo2", "Bremen, Mai 2011", 40101},
    {"e2008", "tarvo1", "Bremen, September 2008", 40101},
};

TEST(FormWalkerTable, EveryEditionOfTheBuildHasItsProgramWalked) {
  EXPECT_EQ(qv::test::EditionsWithoutRow(kPrograms, &WalkedProgram::edition,
                                          "kPrograms (programs/tests/FormWalkerTest.cpp)"),
            std::vector<std::string>{});
}

// Commands not chosen: the end (chosen last), and the help, which starts the desktop's
// viewer and shows no form.
const std::set<int> kNotWalked = {57665, 57667, 57670, 54018};

// The answers that leave a window without changing anything, best first.
const char* const kDismissals[] = {"Nein", "Abbrechen", "Schlie\xC3\x9F" "en", "Ende"};

// The ids of a frame's control bars, among them its status bar.
constexpr int kFirstControlBar = 0xE800;
constexpr int kLastControlBar = 0xE81F;
constexpr int kStatusBar = 0xE801;

// How many windows may come up one after the other for one command before the walk gives up.
constexpr int kMostWindowsPerCommand = 12;

std::string Label(const QJsonObject& node) { return node.value("text").toString().toStdString(); }
std::string HandleOf(const QJsonObject& node) { return std::to_string(node.value("handle").toInteger()); }
bool HasState(const QJsonObject& node, const char* state) { return node.value("state").toArray().contains(state); }

// Whether a text of the window or of a control in it holds the words.
bool Contains(const QJsonObject& node, const char* words) {
  if (node.value("text").toString().contains(QString::fromUtf8(words))) return true;
  for (const QJsonValue& child : node.value("children").toArray())
    if (Contains(child.toObject(), words)) return true;
  return false;
}

// The controls below the node.
int CountControls(const QJsonObject& node) {
  int count = 0;
  for (const QJsonValue& child : node.value("children").toArray()) count += 1 + CountControls(child.toObject());
  return count;
}

// The first visible, enabled descendant the predicate picks.
std::optional<QJsonObject> FindControl(const QJsonObject& node, const std::function<bool(const QJsonObject&)>& wanted) {
  for (const QJsonValue& value : node.value("children").toArray()) {
    const QJsonObject child = value.toObject();
    if (!HasState(child, "visible")) continue;
    if (HasState(child, "enabled") && wanted(child)) return child;
    if (std::optional<QJsonObject> found = FindControl(child, wanted)) return found;
  }
  return std::nullopt;
}

// The band of pixel lines of the picture that show the highlight colour over at least a
// third of their width: the highlighted row of a list (top, height; height 0 for none).
std::pair<int, int> HighlightedBand(const QImage& shot) {
  const COLORREF colour = GetSysColor(COLOR_HIGHLIGHT);
  const QRgb highlight = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
  const QImage picture = shot.convertToFormat(QImage::Format_RGB32);
  int top = -1;
  int height = 0;
  for (int y = 0; y < picture.height(); ++y) {
    int marked = 0;
    for (int x = 0; x < picture.width(); ++x) marked += (picture.pixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF);
    if (marked * 3 < picture.width()) continue;
    if (top < 0) top = y;
    if (y == top + height) ++height;
  }
  return {top, height};
}

// The share of the pixels that differ between the two pictures of one size.
double DifferingShare(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 1;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
  return static_cast<double>(differing) / (a.width() * a.height());
}

class FormWalkerTest : public ::testing::TestWithParam<WalkedProgram>, protected ProgramDriver {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpOffice(600)); }

  // One request to the program; its reply, or an empty object after a failure.
  QJsonObject Request(const std::string& request, const std::vector<std::string>& args) {
    const std::optional<std::string> reply = qv::display::CallEndpoint(
        qv::display::AutomationPath(std::stoi(pid_)), qv::display::RequestLine(request, args), kWaitMs);
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(reply.value_or(""))).object();
    if (!object.value("ok").toBool()) return {};
    return object;
  }

  QJsonObject Window(const std::string& selector) {
    return Request("tree", {selector}).value("windows").toArray().at(0).toObject();
  }

  // The visible top-level windows by handle.
  std::set<std::string> TopLevelWindows() {
    std::set<std::string> handles;
    for (const QJsonValue& window : Request("tree", {}).value("windows").toArray())
      if (HasState(window.toObject(), "visible")) handles.insert(HandleOf(window.toObject()));
    return handles;
  }

  // Checks the window as it is now; `when` tells what came before, for the faults.
  void Check(const QJsonObject& window, const std::string& when) {
    if (window.isEmpty()) return;
    const QByteArray png =
        QByteArray::fromBase64(Request("shot", {HandleOf(window)}).value("png").toString().toLatin1());
    const QImage shot = QImage::fromData(png, "PNG");
    ++windowsChecked_;
    controlsChecked_ += CountControls(window);
    forms_.insert(Label(window));
    const std::vector<std::string> faults = qv::display::test::LookFaults(window, shot);
    if (faults.empty()) return;
    const std::filesystem::path kept =
        std::filesystem::absolute("form-walker") / GetParam().program / (std::to_string(++kept_) + ".png");
    std::filesystem::create_directories(kept.parent_path());
    shot.save(QString::fromStdString(kept.string()));
    for (const std::string& fault : faults)
      faults_.push_back(command_ + " | \"" + Label(window) + "\"" + when + ": " + fault + " (" + kept.string() + ")");
  }

  // Chooses every command of the popup the path names (the menu bar for an empty path).
  void WalkMenu(const std::string& path) {
    const QJsonObject items = Request("items", path.empty() ? std::vector<std::string>{main_}
                                                            : std::vector<std::string>{main_, path});
    ASSERT_FALSE(items.isEmpty()) << "no menu " << path;
    const QJsonArray labels = items.value("items").toArray();
    for (qsizetype i = 0; i < labels.size(); ++i) {
      std::string label = labels[i].toString().toStdString();
      label = label.substr(0, label.find('\t'));
      const std::string itemPath = path.empty() ? label : path + "/" + label;
      const int id = items.value("ids").toArray()[i].toInt();
      if (id == -1) {
        WalkMenu(itemPath);
      } else if (id > 0 && !items.value("grayed").toArray()[i].toBool() && !kNotWalked.count(id)) {
        // By its id: a label may hold a "/".
        Choose(itemPath, "menu", {main_, std::to_string(id)});
      }
      if (HasFatalFailure()) return;
    }
  }

  // Presses every enabled button of the main window's tool bars (its control bars but the
  // status bar).
  void WalkToolBars() {
    for (const QJsonValue& child : Window(main_).value("children").toArray()) {
      const QJsonObject bar = child.toObject();
      const int id = bar.value("id").toInt();
      if (id < kFirstControlBar || id > kLastControlBar || id == kStatusBar || !HasState(bar, "visible")) continue;
      const QJsonObject buttons = Request("items", {HandleOf(bar)});
      const QJsonArray ids = buttons.value("ids").toArray();
      for (qsizetype i = 0; i < ids.size(); ++i) {
        if (buttons.value("grayed").toArray()[i].toBool() || kNotWalked.count(ids[i].toInt())) continue;
        const QJsonArray rect = buttons.value("rects").toArray()[i].toArray();
        Choose(Label(bar) + " " + std::to_string(ids[i].toInt()), "click",
               {HandleOf(bar), std::to_string((rect[0].toInt() + rect[2].toInt()) / 2),
                std::to_string((rect[1].toInt() + rect[3].toInt()) / 2)});
        if (HasFatalFailure()) return;
      }
    }
  }

  // Chooses a command with the request, and looks at every window it brings up until the
  // main window is active again; then at windows it left open, and at the main window.
  void Choose(const std::string& command, const std::string& request, const std::vector<std::string>& args) {
    command_ = command;
    ++commands_;
    const std::set<std::string> before = TopLevelWindows();
    ASSERT_FALSE(Request(request, args).isEmpty()) << command;
    bool opened = false;
    for (int round = 0;; ++round) {
      ASSERT_LT(round, kMostWindowsPerCommand) << command << " keeps bringing up windows";
      const QJsonObject active = Window("active");
      if (active.isEmpty() || HandleOf(active) == main_) break;
      opened = true;
      LookAt(active);
      Dismiss(active);
      if (HasFatalFailure()) return;
    }
    for (const std::string& handle : TopLevelWindows()) {
      if (before.count(handle) || handle == main_) continue;
      const QJsonObject left = Window(handle);
      if (left.value("class").toString() == "ComboLBox" || left.value("class").toString() == "tooltips_class32")
        continue;
      opened = true;
      Check(left, "");
      Request("close", {handle});
    }
    if (opened) Check(Window(main_), " after " + command);
    Host().Lines(qv::test::SpawnedProcess::Out);  // read, so the host never waits on a full pipe
  }

  // The window as it comes up, and again after a list of its drop-down combo box closed,
  // after the calculator of its amount field closed and, for a print dialog, after a
  // message box.
  void LookAt(const QJsonObject& window) {
    Check(window, "");
    const std::string handle = HandleOf(window);
    if (const std::optional<QJsonObject> combo = FindControl(window, [](const QJsonObject& c) {
          return c.value("class").toString() == "ComboBox";
        })) {
      const QJsonArray client = combo->value("client").toArray();
      const std::string x = std::to_string(client[2].toInt() - client[0].toInt() - 6);
      const std::string y = std::to_string((client[3].toInt() - client[1].toInt()) / 2);
      Request("click", {HandleOf(*combo), x, y});
      Request("click", {HandleOf(*combo), x, y});
      ++listsClosed_;
      Check(Window(handle), " after its list closed");
    }
    if (const std::optional<QJsonObject> amount = FindControl(window, [](const QJsonObject& c) {
          return c.value("class").toString() == "Edit" && c.value("margins").toArray().at(1).toInt() > 1 &&
                 !HasState(c, "read-only");
        })) {
      const QJsonArray client = amount->value("client").toArray();
      const int width = client[2].toInt() - client[0].toInt();
      const std::string x = std::to_string(width - amount->value("margins").toArray().at(1).toInt() / 2);
      const std::string y = std::to_string((client[3].toInt() - client[1].toInt()) / 2);
      const std::set<std::string> before = TopLevelWindows();
      Request("click", {HandleOf(*amount), x, y});  // the field takes the focus
      Request("click", {HandleOf(*amount), x, y});
      for (const std::string& popup : TopLevelWindows())
        if (!before.count(popup)) Check(Window(popup), " (its calculator)");
      Request("key", {"Escape"});
      ++calculatorsClosed_;
      Check(Window(handle), " after its calculator closed");
    }
    if (Label(window).ends_with(" schreiben") &&
        FindControl(window, [](const QJsonObject& c) { return c.value("id").toInt() == 106; })) {
      // Overwriting without naming the invoice is refused with a message.
      Request("click", {"id=106"});
      Request("click", {"id=1"});
      const QJsonObject box = Window("active");
      if (HandleOf(box) != handle) {
        Check(box, "");
        Request("answer", {"OK"});
        ++messageBoxes_;
      }
      Request("click", {"id=106"});
      Check(Window(handle), " after a message box");
    }
  }

  // Leaves the window without changing anything; the VAT rate question is answered, so
  // that the documents' print dialogs come up.
  void Dismiss(const QJsonObject& window) {
    const std::string handle = HandleOf(window);
    if (Label(window) == "Umsatzsteuer") {
      Request("click", {"id=101"});
      Request("click", {"id=1"});
      return;
    }
    // Going on to the print dialogs, or leaving a form without its changes.
    if (Contains(window, "bereits Rechnungen geschrieben") || Contains(window, "Kreditrahmen") ||
        Contains(window, "verwerfen")) {
      Request("answer", {"Ja"});
      return;
    }
    for (const char* answer : kDismissals)
      if (!Request("answer", {answer}).isEmpty()) return;
    Request("key", {"Escape"});
    if (HandleOf(Window("active")) != handle) return;
    Request("close", {handle});
    if (HandleOf(Window("active")) != handle) return;
    if (!Request("answer", {"OK"}).isEmpty()) return;
    FAIL() << command_ << ": \"" << Label(window) << "\" does not go away";
  }

  // Eight boundary points with UE, stored: the position's UE amount takes input from then on.
  void StoreBoundaryWithUe(int command) {
    ASSERT_FALSE(Request("menu", {main_, std::to_string(command)}).isEmpty());
    for (const std::vector<std::string>& request : std::vector<std::vector<std::string>>{
             {"click", "id=20101"}, {"click", "id=102"}, {"type", "8"}, {"click", "id=208"}, {"click", "id=207"}})
      ASSERT_FALSE(Request(request[0], {request.begin() + 1, request.end()}).isEmpty()) << request[0];
    ASSERT_EQ(HandleOf(Window("active")), main_);
  }

  std::string pid_;
  std::string main_;
  std::string command_ = "start";
  std::vector<std::string> faults_;
  std::set<std::string> forms_;
  int commands_ = 0;
  int listsClosed_ = 0;
  int calculatorsClosed_ = 0;
  int messageBoxes_ = 0;
  int windowsChecked_ = 0;
  int controlsChecked_ = 0;
  int kept_ = 0;
  qv::test::ScopedEnv opener_{"QV_DESKTOP_OPENER", "/bin/true"};
};

TEST_P(FormWalkerTest, EveryFormItsMenusReachIsDrawnWholeWithItsCaptionsInside) {
  const WalkedProgram& walked = GetParam();
  StartHost(walked.program);
  const Program program = Started();
  ASSERT_NE(program.window, "");
  pid_ = program.pid;
  main_ = program.window;
  WaitForMainWindow(walked.title);
  Check(Window(main_), "");
  if (walked.amountPosition) StoreBoundaryWithUe(walked.amountPosition);
  WalkMenu("");
  ASSERT_FALSE(HasFatalFailure());
  WalkToolBars();
  ASSERT_FALSE(HasFatalFailure());
  std::cout << walked.program << ": " << commands_ << " commands, " << forms_.size() << " windows by title, "
            << windowsChecked_ << " pictures with " << controlsChecked_ << " controls checked, of them "
            << listsClosed_ << " after a list, " << calculatorsClosed_ << " after a calculator, " << messageBoxes_
            << " after a message box\n";
  // The print dialogs of a final and of an advance invoice were looked at, also after a
  // message box and after a list closed; the amount field's calculator was opened.
  EXPECT_TRUE(forms_.count("Schlussrechnung schreiben") && forms_.count("Abschlagsrechnung schreiben"));
  EXPECT_GE(messageBoxes_, 2);
  EXPECT_GT(listsClosed_, 0);
  if (walked.amountPosition) {
    EXPECT_GT(calculatorsClosed_, 0);
  }
  std::string all;
  for (const std::string& fault : faults_) all += "\n  " + fault;
  EXPECT_TRUE(faults_.empty()) << faults_.size() << " faults:" << all;
  ASSERT_TRUE(Auto({"menu", main_, "&Datei/&Beenden"}));
}

// The main form's cost-bearer list, dropped by a click, shows its chosen row highlighted,
// and Down moves the highlight one row on: a user sees which bearer Return takes.
TEST_P(FormWalkerTest, TheMainFormsBearerListShowsItsChosenRowHighlightedOnOpeningAndAfterDown) {
  const WalkedProgram& walked = GetParam();
  StartHost(walked.program);
  const Program program = Started();
  ASSERT_NE(program.window, "");
  pid_ = program.pid;
  main_ = program.window;
  WaitForMainWindow(walked.title);
  const std::optional<QJsonObject> bearer =
      FindControl(Window(main_), [](const QJsonObject& c) { return c.value("id").toInt() == 105; });
  ASSERT_TRUE(bearer.has_value());
  const QJsonArray client = bearer->value("client").toArray();
  const std::set<std::string> before = TopLevelWindows();
  // On its button, as a user drops the list.
  ASSERT_FALSE(Request("click", {HandleOf(*bearer), std::to_string(client[2].toInt() - client[0].toInt() - 6),
                                 std::to_string((client[3].toInt() - client[1].toInt()) / 2)})
                   .isEmpty());
  std::string list;
  for (const std::string& handle : TopLevelWindows())
    if (!before.count(handle) && Window(handle).value("class").toString() == "ComboLBox") list = handle;
  ASSERT_NE(list, "") << "no list dropped";
  const auto band = [&] {
    return HighlightedBand(QImage::fromData(
        QByteArray::fromBase64(Request("shot", {list}).value("png").toString().toLatin1()), "PNG"));
  };
  const std::pair<int, int> opened = band();
  EXPECT_GT(opened.second, 0) << "no row highlighted on opening";
  ASSERT_FALSE(Request("key", {"Down"}).isEmpty());
  const std::pair<int, int> moved = band();
  EXPECT_GT(moved.second, 0) << "no row highlighted after Down";
  EXPECT_EQ(moved.first, opened.first + opened.second) << "the highlight did not move one row down";
  ASSERT_FALSE(Request("key", {"Escape"}).isEmpty());
  ASSERT_TRUE(Auto({"menu", main_, "&Datei/&Beenden"}));
}

// The final invoice's print dialog shows the advance a click on its row header chose
// highlighted, and the highlight moves to the one chosen next: the clerk sees which
// advance the document credits.
TEST_P(FormWalkerTest, ThePrintDialogShowsTheChosenAdvanceHighlightedAndTheHighlightMovesWithTheChoice) {
  ASSERT_NO_FATAL_FAILURE(AddSecondOpenAdvance());
  const WalkedProgram& walked = GetParam();
  StartHost(walked.program);
  const Program program = Started();
  ASSERT_NE(program.window, "");
  pid_ = program.pid;
  main_ = program.window;
  WaitForMainWindow(walked.title);
  ASSERT_FALSE(Request("menu", {main_, "40003"}).isEmpty());  // Datei > Dokument erzeugen > Schlussrechnung
  AnswerDocumentDialogs([&] { return Label(Window("active")) == "Schlussrechnung schreiben"; });
  ASSERT_FALSE(HasFatalFailure());
  const QJsonObject dialog = Window("active");
  const std::optional<QJsonObject> table =
      FindControl(dialog, [](const QJsonObject& c) { return c.value("id").toInt() == 140; });
  ASSERT_TRUE(table.has_value());
  const std::string grid = HandleOf(*table);
  // The dialog's picture with its frame; the grid's rows from its top down.
  const int gridTop = table->value("rect").toArray()[1].toInt() - dialog.value("rect").toArray()[1].toInt();
  const auto band = [&] {
    return HighlightedBand(QImage::fromData(
        QByteArray::fromBase64(Request("shot", {HandleOf(dialog)}).value("png").toString().toLatin1()), "PNG"));
  };
  EXPECT_EQ(band().second, 0) << "a row is highlighted before any was chosen";
  // The rows lie below the header row, each as high as it (AddGridRow); the grid's edge
  // lies around them.
  constexpr int kRowHeight = 19;
  constexpr int kEdge = 2;
  for (const int row : {1, 2}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(AddGridRow(grid, row));
    const std::pair<int, int> highlighted = band();
    EXPECT_GE(highlighted.first, gridTop + row * kRowHeight);
    EXPECT_LE(highlighted.first + highlighted.second, gridTop + (row + 1) * kRowHeight + kEdge);
    EXPECT_GT(highlighted.second, kRowHeight / 2);
  }
  ASSERT_FALSE(Request("answer", {"Abbrechen"}).isEmpty());
  ASSERT_TRUE(Auto({"menu", main_, "&Datei/&Beenden"}));
}

// On a real X server without a window manager (an X server of its own, QV_TEST_PLATFORM
// xcb), each menu of the menu bar opens by a click on its item, as a user opens it, and
// the X server shows the popup as the program drew it.
TEST_P(FormWalkerTest, EveryMenuOfTheBarOpensByAClickAndShowsOnTheXServerAsDrawn) {
  if (qv::test::TestPlatform() != "xcb") GTEST_SKIP() << "runs on an X server of its own only";
  const qv::display::test::XServerScreen screen;
  ASSERT_TRUE(screen.Connected());
  const WalkedProgram& walked = GetParam();
  StartHost(walked.program);
  const Program program = Started();
  ASSERT_NE(program.window, "");
  pid_ = program.pid;
  main_ = program.window;
  WaitForMainWindow(walked.title);
  const QJsonObject bar = Request("items", {main_});
  const QJsonArray rects = bar.value("rects").toArray();
  ASSERT_EQ(rects.size(), bar.value("items").toArray().size());
  ASSERT_GT(rects.size(), 0);
  const auto popup = [&] {
    for (const QJsonValue& window : Request("tree", {}).value("windows").toArray())
      if (window.toObject().value("class").toString() == "#32768" && HasState(window.toObject(), "visible"))
        return window.toObject();
    return QJsonObject{};
  };
  for (qsizetype i = 0; i < rects.size(); ++i) {
    const std::string label = bar.value("items").toArray()[i].toString().toStdString();
    const QJsonArray r = rects[i].toArray();
    ASSERT_TRUE(screen.Click({(r[0].toInt() + r[2].toInt()) / 2, (r[1].toInt() + r[3].toInt()) / 2})) << label;
    // The program opens the menu when it next reads its input, and the X server shows what it
    // drew in its own time: each round trip gives both that chance, up to a deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    double share = 1;
    QImage drawn;
    QImage shown;
    do {
      const QJsonObject menu = popup();
      if (menu.isEmpty()) continue;
      const QJsonArray m = menu.value("rect").toArray();
      const QRect rect(QPoint(m[0].toInt(), m[1].toInt()), QPoint(m[2].toInt() - 1, m[3].toInt() - 1));
      drawn = QImage::fromData(QByteArray::fromBase64(Request("shot", {HandleOf(menu)}).value("png").toString().toLatin1()),
                               "PNG")
                  .convertToFormat(QImage::Format_RGB32);
      shown = screen.Grab(rect);
      share = DifferingShare(drawn, shown);
    } while (share > 0.01 && std::chrono::steady_clock::now() < deadline);
    if (share > 0.01) {
      const std::filesystem::path kept = std::filesystem::absolute("form-walker") / walked.program;
      std::filesystem::create_directories(kept);
      drawn.save(QString::fromStdString((kept / ("menu-" + std::to_string(i) + "-drawn.png")).string()));
      shown.save(QString::fromStdString((kept / ("menu-" + std::to_string(i) + "-shown.png")).string()));
      ADD_FAILURE() << "menu \"" << label << "\": " << share * 100 << "% of its pixels differ on the X server ("
                    << kept.string() << ")";
    }
    ASSERT_FALSE(Request("key", {"Escape"}).isEmpty());
    ASSERT_FALSE(Request("wait", {"class=#32768", "gone"}).isEmpty()) << label << " stays open";
  }
  ASSERT_TRUE(Auto({"menu", main_, "&Datei/&Beenden"}));
}

INSTANTIATE_TEST_SUITE_P(AllEditions, FormWalkerTest, ::testing::ValuesIn(kPrograms),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace form_walker_test
