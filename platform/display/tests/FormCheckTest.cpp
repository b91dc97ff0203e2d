/*
 * Builds a small dialog like a product form and spoils it in one way at a time. Each time it
 * checks that LookFaults, given the window's entry from the automation "tree" request and a shot
 * of the window, reports exactly that fault. The intact dialog, and a frame whose field fits its
 * pane, give none. Faults pumps first so the shot shows painted controls.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/display/AutomationClient.h"
#include "platform/display/AutomationRequest.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/display/tests/support/FormCheck.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Paint.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowPosition.h"

namespace qv::display::test {
namespace {

constexpr int kLabel = 10;
constexpr int kBox = 11;
constexpr int kAmount = 12;

// One fault made on purpose in a dialog that is right otherwise.
struct Broken {
  // Describes the spoiling for the trace.
  const char* what;
  // Makes the one change to a fresh dialog.
  std::function<void(HWND dialog)> spoil;
  std::string fault;  // the start of the one fault expected
};

class FormCheckTest : public DisplayTest {
 protected:
  // A dialog like a product form: a label, a check box, an amount with its client edge, OK.
  HWND MakeDialog() {
    // A "#32770" window made directly with WS_VISIBLE, so it shows without a template.
    const HWND dialog = CreateWindowEx(0, "#32770", "Druck", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 320, 140,
                                       nullptr, nullptr, nullptr, nullptr);
    // at is left, top, right, bottom, turned into the width and height CreateWindowEx takes: {160,
    // 8, 280, 28} is 120 by 20 at (160, 8).
    const auto control = [&](const char* className, const char* text, DWORD style, DWORD exStyle, int id, RECT at) {
      CreateWindowEx(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                     at.bottom - at.top, dialog, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    };
    control("Static", "Anteil in %", 0, 0, kLabel, {8, 8, 150, 28});
    control("Button", "Zwischenadresse", BS_AUTOCHECKBOX, 0, kBox, {8, 32, 200, 52});
    control("Edit", "33.33", ES_READONLY, WS_EX_CLIENTEDGE, kAmount, {160, 8, 280, 28});
    control("Button", "OK", BS_DEFPUSHBUTTON, 0, IDOK, {8, 70, 88, 94});
    return dialog;
  }

  std::vector<std::string> Faults(HWND dialog) {
    Pump();
    AutomationRequest request(display());
    // The request is limited to the dialog's handle, so the first entry of "windows" is the
    // dialog; with no reply, value_or("") leads to an empty window object.
    const std::optional<std::string> reply = request.Start(RequestLine("tree", {std::to_string(HandleValue(dialog))}));
    const QJsonObject tree = QJsonDocument::fromJson(QByteArray::fromStdString(reply.value_or(""))).object();
    const QJsonObject window = tree.value("windows").toArray().at(0).toObject();
    return LookFaults(window, display().Shot(dialog));
  }
};

TEST_F(FormCheckTest, ADialogDrawnWholeWithRoomForItsCaptionsHasNoFault) {
  const HWND dialog = MakeDialog();
  EXPECT_EQ(Faults(dialog), std::vector<std::string>{});
  DestroyWindow(dialog);
}

TEST_F(FormCheckTest, EachFaultMadeOnPurposeIsFoundAndNamed) {
  const std::vector<Broken> broken = {
      {"a label too long for its cell",
       [](HWND dialog) { SetDlgItemText(dialog, kLabel, "USt (0 keine, 1 aktuell, 2 verringert)"); },
       "Static 10 \"USt (0 keine, 1 aktuell, 2 verringert)\" needs"},
      {"a check box caption running into its neighbour",
       [](HWND dialog) { SetWindowPos(GetDlgItem(dialog, kBox), nullptr, 0, 0, 60, 20, SWP_NOMOVE | SWP_NOZORDER); },
       "Button 11 \"Zwischenadresse\" needs"},
      {"a field without border",
       [](HWND dialog) {
         // Clearing the extended style removes the client edge; SWP_FRAMECHANGED makes the frame
         // be worked out again so the change shows.
         SetWindowLong(GetDlgItem(dialog, kAmount), GWL_EXSTYLE, 0);
         SetWindowPos(GetDlgItem(dialog, kAmount), nullptr, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
       },
       "Edit 12 \"33.33\" has no border"},
      {"a control past the dialog's edge",
       [](HWND dialog) { SetWindowPos(GetDlgItem(dialog, kAmount), nullptr, 260, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       "Edit 12 \"33.33\" lies outside the window"},
      {"a field reaching into the row below",
       [](HWND dialog) { SetWindowPos(GetDlgItem(dialog, kAmount), nullptr, 160, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       "Button 11 \"Zwischenadresse\" overlaps Edit 12 \"33.33\""},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.what);
    const HWND dialog = MakeDialog();
    b.spoil(dialog);
    const std::vector<std::string> faults = Faults(dialog);
    // The size is asserted first so faults[0] exists; the message shows the first fault when there
    // are more.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults[0]);
    EXPECT_TRUE(faults[0].starts_with(b.fault)) << faults[0];
    DestroyWindow(dialog);
  }
}

// A main window's form is a pane in its frame, above the status bar: a field running past
// the pane at the window's opening size is cut by the frame, though it may still lie in
// the frame's client area.
TEST_F(FormCheckTest, AFieldRunningPastTheFramesFormPaneIsFoundAndOneInsideIsNot) {
  // The frame is a captioned Static of 400 by 200, and its pane, with id 0xE900, is 300 by 120 at
  // the frame's corner.
  const HWND frame = CreateWindowEx(0, "Static", "Rechnungsansatz", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 400,
                                    200, nullptr, nullptr, nullptr, nullptr);
  const HWND pane = CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 120, frame,
                                   reinterpret_cast<HMENU>(0xE900), nullptr, nullptr);
  const HWND field = CreateWindowEx(WS_EX_CLIENTEDGE, "Edit", "Bremen-Findorff", WS_CHILD | WS_VISIBLE | ES_READONLY,
                                    150, 8, 120, 20, pane, reinterpret_cast<HMENU>(kAmount), nullptr, nullptr);
  // The field spans x 150 to 270, inside the 300-wide pane.
  EXPECT_EQ(Faults(frame), std::vector<std::string>{});
  // A width of 200 takes the right edge to 350: past the pane's 300 but still inside the frame's
  // 400.
  SetWindowPos(field, nullptr, 0, 0, 200, 20, SWP_NOMOVE | SWP_NOZORDER);
  const std::vector<std::string> faults = Faults(frame);
  ASSERT_EQ(faults.size(), 1u);
  // The pane is named by its class, its id 0xE900 in decimal (59648) and its empty text.
  EXPECT_EQ(faults[0], "Edit 12 \"Bremen-Findorff\" lies outside Static 59648 \"\"");
  DestroyWindow(frame);
}

TEST_F(FormCheckTest, ALabelThatPaintsNothingIsNotDrawn) {
  const HWND dialog = MakeDialog();
  const HWND label = GetDlgItem(dialog, kLabel);
  // The fixture's hook takes the label's WM_PAINT and validates it without drawing, so only the
  // face shows where the label is.
  onMessage = [label](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (window != label || message != WM_PAINT) return std::nullopt;
    ValidateRect(window, nullptr);
    return 0;
  };
  // Invalidating the whole dialog gives the label a WM_PAINT while the hook is in place.
  InvalidateRect(dialog, nullptr, TRUE);
  EXPECT_EQ(Faults(dialog), std::vector<std::string>{"Static 10 \"Anteil in %\" is not drawn"});
  // The hook is cleared before the dialog goes, so later messages are handled normally.
  onMessage = nullptr;
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace qv::display::test
