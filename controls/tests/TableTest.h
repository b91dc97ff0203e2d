/*
 * Builds table forms from descriptions made in code and records, in one shared list, what the
 * table, its columns and its record buffer do. SetUpTestSuite registers the classes first, because
 * the factory finds "LogColumn" and "TraceTable" by name when Open creates the windows. Open hands
 * the description to TableForm, whose PrepareCreate creates the children once its own creation has
 * succeeded. SetUp points tableLog at the fixture's log and TearDown clears it, so Log writes
 * nowhere outside a test. TakeLog hands a test the lines gathered so far and empties the list.
 */
#pragma once
// The fixture of the table tests: the form metrics, the program's box and status sinks,
// a framework form made from descriptions built here (a table with id 150 and columns
// 101 and up), a column control and a record buffer that log into one list, and a table
// class that adds its hooks to that list.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/tests/PipeTestSupport.h"
#include "controls/TableControlsRegistration.h"
#include "controls/UITable.h"
#include "controls/UIWrapper.h"
#include "forms/FormsRegistration.h"
#include "forms/UICWnd.h"
#include "forms/UIClassFactory.h"
#include "forms/UICtrlGroup.h"
#include "forms/UIInputError.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/runtime/Scan.h"
#include "platform/system/Clock.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowAttributes.h"

namespace qv::test {

// One list for the calls of buffer, table and column controls.
inline std::vector<std::string>* tableLog = nullptr;

// With no list set, lines are dropped, so controls still alive after TearDown do not write into a
// vector that is gone.
inline void Log(const std::string& line) {
  if (tableLog) tableLog->push_back(line);
}

// A column edit that reads a whole number: empty answers 1, any other text -1 with
// "Keine ganze Zahl". Logs its flush command, its reads and the messages the table
// sends it.
class LogColumn : public CUICWnd {
 public:
  static CUIWnd* Create() { return new LogColumn; }
  UICreateFunction GetCreateFunction() const override { return &LogColumn::Create; }

  void OnCmd(CZANCmd& cmd) override {
    // The flush command is logged under a fixed text followed by the column id.
    if (cmd.GetId() == kCmdFlushDirtyItems) Log("0x300A " + std::to_string(GetDlgCtrlID()));
    // A reflected EN_CHANGE becomes kNotifyModify, so typing in the column marks it as changed.
    if (cmd.GetId() == kCmdCommandReflect && static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code == EN_CHANGE)
      NotifyChild(kNotifyModify);
    // The base handler runs after the logging, so the logging adds to the handling and replaces
    // none of it.
    CUICWnd::OnCmd(cmd);
  }
  int GetValue(CFeldInhalt& value) override {
    Log("GetFieldValue " + std::to_string(GetDlgCtrlID()));
    CString text;
    CWnd::GetWindowText(text);
    // A column given the "Text" property takes any text and skips the number check.
    if (GetProperty("Text")) {
      value.SetText(text);
      return 0;
    }
    // Empty text answers 1 and leaves value untouched.
    if (text.IsEmpty()) return 1;
    int64_t number = 0;
    const qv::ScanResult scan = qv::ScanInteger(text.GetString(), number);
    // The scan must use up the whole text: for "12a" it stops after two of three characters, so
    // the read fails with -1 and the error text.
    if (!scan.ok || scan.end != static_cast<size_t>(text.GetLength())) {
      SetInputErrorText("Keine ganze Zahl");
      return -1;
    }
    value.SetText(text);
    return 0;
  }
  int SetValue(const CFeldInhalt& value) override {
    CWnd::SetWindowText(value.GetText());
    return 0;
  }
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override {
    // Registered once per process; the same name yields the same message id in the sender.
    static const UINT flush = ::RegisterWindowMessage("zanFlush");
    // Only column 101 logs the flush message, so each flush gives one line rather than one per
    // column.
    if (message == flush && GetDlgCtrlID() == 101) Log("zanFlush");
    if (message == WM_CONTEXTMENU) {
      const bool own = reinterpret_cast<HWND>(wParam) == GetSafeHwnd();
      // The coordinates are read as signed shorts, since screen positions left of or above the
      // primary screen are negative: a low word of 0xFFF6 logs -10.
      Log("WM_CONTEXTMENU " + std::string(own ? "own " : "other ") + std::to_string(static_cast<short>(LOWORD(lParam))) +
          "," + std::to_string(static_cast<short>(HIWORD(lParam))));
    }
    if (message == WM_LBUTTONDBLCLK) Log("WM_LBUTTONDBLCLK " + std::to_string(GetDlgCtrlID()));
    static const UINT toolTip = ::RegisterWindowMessage("_ZAN_GetToolTipText");
    // With toolTipFill at zero the message goes on to the base handler.
    if (message == toolTip && toolTipFill) {
      // The record: a text pointer, then 80 bytes, filled here without a terminating zero.
      char* record = reinterpret_cast<char*>(lParam);
      // The fill starts after the leading pointer, so only the 80 bytes are written.
      std::memset(record + sizeof(char*), toolTipFill, 80);
      result = 1;
      handled = true;
      return;
    }
    CUICWnd::PreWindowProc(message, wParam, lParam, result, handled);
  }
  DROPEFFECT Drop(CZANDropInfo*) override {
    Log("Drop " + std::to_string(GetDlgCtrlID()));
    return DROPEFFECT_COPY;
  }
  void StartDrag() override {
    // The column's parent is the table; if the cast fails the selection is logged as "off".
    const auto* table = dynamic_cast<CGXBrowserWnd*>(CWnd::FromHandle(::GetParent(GetSafeHwnd())));
    Log("StartDrag " + std::to_string(GetDlgCtrlID()) + " selection " +
        (table && table->IsSelectionAllowed() ? "on" : "off"));
  }
  char toolTipFill = 0;
  CString Text() {
    CString text;
    CWnd::GetWindowText(text);
    return text;
  }
};

// Records of field values by id; logs every call. Reads are logged too, but apart
// (reads), because painting repeats them.
class FakeBuffer : public CUIRecordBuffer {
 public:
  explicit FakeBuffer(uint32_t capabilities = kCanAppend | kCanEdit | kCanInsert | kCanDelete) {
    // The default capabilities allow appending, editing, inserting and deleting.
    SetCapabilities(capabilities);
  }
  // A buffer that goes before its table unbinds itself, as the dialog owning it would.
  ~FakeBuffer() override {
    if (auto* table = dynamic_cast<CUITable*>(GetTable())) table->SetRecordBuffer(nullptr);
  }
  void AddRecord(std::map<int32_t, CString> values) { records.push_back(std::move(values)); }

  int32_t GetRecordCount() override { return static_cast<int32_t>(records.size()); }
  int ReadRecord(int32_t record) override {
    Read("ReadRecord(" + std::to_string(record) + ")");
    // Only checks the record number; out of range answers -1.
    return record >= 0 && record < GetRecordCount() ? 0 : -1;
  }
  int GetFieldValue(int32_t fieldId, CFeldInhalt& value) override {
    Read("GetFieldValue(" + std::to_string(fieldId) + ")");
    // The clock moves before the checks, so failing reads take their time too.
    if (clock) clock->Advance(readMs);
    const int32_t record = GetCurrentRecord();
    // Reads fail when the current record is out of range or the field is failingField.
    if (record < 0 || record >= GetRecordCount() || failingField == fieldId) return -1;
    const auto found = records[static_cast<size_t>(record)].find(fieldId);
    // A field the record lacks reads as empty text with success.
    value.SetText(found == records[static_cast<size_t>(record)].end() ? CString() : found->second);
    return 0;
  }
  int GetFieldAccess(int32_t fieldId) override {
    const auto found = access.find(fieldId);
    return found == access.end() ? 0 : found->second;
  }
  int OnBeginEdit(int32_t record) override {
    Log("BeginEdit(" + std::to_string(record) + ")");
    return 0;
  }
  int OnInsertRecord(int32_t record) override {
    Log("InsertRecord(" + std::to_string(record) + ")");
    // The new record is an empty map placed at the given index, so later records move up by one.
    records.insert(records.begin() + record, std::map<int32_t, CString>{});
    return 0;
  }
  int OnDeleteRecord(int32_t record) override {
    Log("DeleteRecord(" + std::to_string(record) + ")");
    // With the default of -1, every delete of an existing record succeeds.
    if (record == refusedDelete) return -1;
    records.erase(records.begin() + record);
    return 0;
  }
  int OnFieldChanged(int32_t fieldId, const CFeldInhalt& value) override {
    Log("SetValue(" + std::to_string(fieldId) + "," + value.GetText().GetString() + ")");
    // Refused values set the input error text and never reach pending.
    if (value.GetText() == refusedText) {
      SetInputErrorText("zu gro\xDF");
      return -1;
    }
    // Accepted values wait in pending until WriteRecord; a second change to the same field
    // overwrites the first.
    pending[fieldId] = value.GetText();
    return 0;
  }
  int WriteRecord(int32_t record, int) override {
    std::string line = "WriteRecord(" + std::to_string(record) + ")";
    // The map yields ids in ascending order, so the line is fixed, e.g. "WriteRecord(2) 101=5
    // 102=x", and pending is stored into the record.
    for (const auto& [id, text] : pending) {
      line += " " + std::to_string(id) + "=" + text.GetString();
      records[static_cast<size_t>(record)][id] = text;
    }
    pending.clear();
    Log(line);
    // Returns writeAnswer, 1 unless a test changes it.
    return writeAnswer;
  }
  void OnActiveRecordChanged(int32_t record) override { Log("SetActiveRecord(" + std::to_string(record) + ")"); }
  int OnCellClick(int32_t record, int32_t fieldId, UINT) override {
    Log("OnCellClick(" + std::to_string(record) + "," + std::to_string(fieldId) + ")");
    return 0;
  }
  int OnCellRightClick(int32_t record, int32_t fieldId, UINT) override {
    Log("OnCellRightClick(" + std::to_string(record) + "," + std::to_string(fieldId) + ")");
    return rightClickAnswer;
  }
  int OnCellDoubleClick(int32_t record, int32_t fieldId, UINT) override {
    Log("OnCellDoubleClick(" + std::to_string(record) + "," + std::to_string(fieldId) + ")");
    return 0;
  }

  void Read(const std::string& line) { reads.push_back(line); }

  std::vector<std::map<int32_t, CString>> records;
  std::map<int32_t, CString> pending;
  std::map<int32_t, int> access;
  std::vector<std::string> reads;
  int writeAnswer = 1;
  int rightClickAnswer = 0;
  int32_t refusedDelete = -1;
  int32_t failingField = 0;
  // A value the buffer refuses as an input error.
  CString refusedText = "-";
  // Each read takes this long on the test's clock.
  ManualClock* clock = nullptr;
  uint64_t readMs = 0;
};

// The table with its move hooks in the log.
class TraceTable : public CUITable {
 public:
  static CUIWnd* Create() { return new TraceTable; }
  UICreateFunction GetCreateFunction() const override { return &TraceTable::Create; }
  bool CanSelectCurrentCell(bool select, ROWCOL newRow, ROWCOL newCol, ROWCOL oldRow, ROWCOL oldCol) override {
    Log(select ? "CanSelectCurrentCell enter" : "CanSelectCurrentCell leave");
    // Only logs the move; the base class decides whether it may happen.
    return CUITable::CanSelectCurrentCell(select, newRow, newCol, oldRow, oldCol);
  }
  bool OnEndEditing(ROWCOL row, ROWCOL col) override {
    Log("OnEndEditing(" + std::to_string(row) + "," + std::to_string(col) + ")");
    return CUITable::OnEndEditing(row, col);
  }
  bool OnStartEditing(ROWCOL row, ROWCOL col) override {
    Log("OnStartEditing(" + std::to_string(row) + "," + std::to_string(col) + ")");
    return CUITable::OnStartEditing(row, col);
  }
};

// The form window: made from its description with its children.
class TableForm : public CUICWnd {
 public:
  int PrepareCreate(CUICreatePara& cmd) override {
    const int result = CUICWnd::PrepareCreate(cmd);
    // On a failed base preparation the error is returned and no children are created.
    if (result != 0) return result;
    CUICreateChildrenCmd children(GetDescription());
    DispatchCmd(*this, children);
    return 0;
  }
};

// One column of the table. Left at its defaults, it is an 80-pixel-wide visible edit with a border
// and a tab stop, handled by LogColumn.
struct ColumnSpec {
  int32_t id;
  CString caption;
  int width = 80;
  CString windowClass = "EDIT";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
  CString uiClass = "LogColumn";
  std::vector<std::pair<CString, CString>> properties = {};
};

inline CUIUnitSize Pixels(int width, int height) { return {{2, static_cast<double>(width)}, {2, static_cast<double>(height)}}; }

class TableTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    RegisterTableControls();
    GetUIClassFactory().RegisterClass(&LogColumn::Create, "LogColumn");
    GetUIClassFactory().RegisterClass(&TraceTable::Create, "TraceTable");
  }

  void SetUp() override {
    WindowTest::SetUp();
    // The packet is reset so nothing left from an earlier test shows up; the box and status sinks
    // then record what the program reports.
    CTMsgPipeHandler::SetCurrent(&handler);
    CMsgPipeHandler::GetPacket() = CMSGPacket{};
    handler.AddPipe(&box, 92, 100, 0);
    handler.AddPipe(&status, 3, 99, 0);
    tableLog = &log;
  }
  void TearDown() override {
    // The log is unhooked before the form is destroyed, and the form goes before the pipe handler
    // is removed.
    tableLog = nullptr;
    if (form.GetSafeHwnd()) form.DestroyWindow();
    CTMsgPipeHandler::SetCurrent(nullptr);
    WindowTest::TearDown();
  }

  // The form: a dialog window holding the table 150 with the columns and, behind it,
  // the edit 160.
  void Open(const std::vector<ColumnSpec>& columns, int extraFlags = 0) {
    auto* table = new CUICtrlGroup;
    // tableClass lets a test choose a different table class before calling Open.
    table->SetUIClass(tableClass);
    table->SetWindowClass("ZAN_TABLE");
    table->SetStyle(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    table->SetCtrlId(150);
    // extraFlags adds flags to the table's own-window flag.
    table->SetFlags(CUICtrl::kFlagOwnWindow | extraFlags);
    table->GetLayout().size = Pixels(500, 300);
    for (const ColumnSpec& spec : columns) {
      auto* column = new CUICtrl;
      column->SetCtrlId(spec.id);
      column->SetText(spec.caption);
      column->SetWindowClass(spec.windowClass);
      column->SetUIClass(spec.uiClass);
      column->SetStyle(spec.style);
      column->GetLayout().size = Pixels(spec.width, 20);
      for (const auto& [key, value] : spec.properties) column->SetProperty(key, value);
      table->AddChild(column);
    }
    auto* after = new CUICtrl;
    after->SetCtrlId(160);
    after->SetWindowClass("EDIT");
    after->SetStyle(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    after->GetLayout().size = Pixels(50, 20);
    after->GetLayout().cell = CRect(0, 1, 1, 2);
    auto* description = new CUICtrlGroup;
    description->SetWindowClass(kDialogClassName);
    description->SetStyle(WS_POPUP | WS_VISIBLE);
    description->SetFlags(CUICtrl::kFlagOwnWindow);
    description->AddChild(table);
    description->AddChild(after);
    // The form keeps the description, so it lives on after Open returns.
    form.KeepObject(description);
    ASSERT_EQ(form.AttachDescriptionObject(description, nullptr, FALSE), 0);
    table_ = dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(form.GetSafeHwnd(), 150)));
    // table_ stays null when the class at id 150 is no CUITable; the assert only requires a UI
    // window there.
    ASSERT_TRUE(table_ || CUIWndFromHwnd(::GetDlgItem(form.GetSafeHwnd(), 150)));
  }
  CUITable& Table() { return *table_; }
  // Dereferences the cast unchecked, so only columns made as LogColumn may be asked for.
  LogColumn& Column(int32_t id) { return *dynamic_cast<LogColumn*>(CUIWndFromHwnd(::GetDlgItem(table_->m_hWnd, id))); }

  POINT At(ROWCOL row, ROWCOL col) {
    const RECT rect = table_->CalcRectFromRowCol(row, col);
    // The centre of the cell in table coordinates: a cell rect of (10,20,90,40) gives (50,30).
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  void Click(ROWCOL row, ROWCOL col, UINT button = VK_LBUTTON) {
    qv::input::Click(table_->m_hWnd, At(row, col), button);
    Pump();
  }
  void ClickWith(UINT modifier, ROWCOL row, ROWCOL col) {
    // The modifier is held down for the whole click and released afterwards.
    qv::input::KeyDown(modifier);
    Click(row, col);
    qv::input::KeyUp(modifier);
    Pump();
  }
  void Type(std::string_view text) {
    qv::input::TypeText(text);
    Pump();
  }
  void Press(UINT key) {
    qv::input::PressKey(key);
    Pump();
  }
  std::string Current() {
    ROWCOL row, col;
    table_->GetCurrentCell(row, col);
    return std::to_string(row) + "," + std::to_string(col);
  }
  // Returns the lines so far and leaves the log empty for the next step.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  // The texts of the column's cells, rows 1 to the row count.
  std::vector<std::string> ColumnTexts(ROWCOL col) {
    std::vector<std::string> texts;
    for (ROWCOL row = 1; row <= table_->GetDataRowCount(); ++row) {
      CGXStyle style;
      table_->ComposeStyle(row, col, style);
      texts.emplace_back(style.GetValue().GetString());
    }
    return texts;
  }

  ScopedFormMetrics metrics;
  RecordingSink box{"box", MSGCHANNEL_BOX};
  RecordingSink status{"status", MSGCHANNEL_STATUS};
  CMsgPipeHandler handler;
  std::vector<std::string> log;
  TableForm form;
  CUITable* table_ = nullptr;
  CString tableClass = "TraceTable";
};

}  // namespace qv::test
