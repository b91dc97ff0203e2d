#include "forms/UIDialog.h"

#include <gtest/gtest.h>

#include "forms/tests/FormTest.h"
#include "platform/win32/Input.h"

namespace {

using qv::test::DataDialog;

class ModalFormTest : public qv::test::FormTest {
 protected:
  int Run(DataDialog& dialog, HWND owner = nullptr) {
    return dialog.RunFormModal("Probe", owner ? CWnd::FromHandle(owner) : nullptr);
  }
};

TEST_F(ModalFormTest, EnterSavesTheFieldsAndAnswersOne) {
  DataDialog dialog;
  dialog.Value(102).SetText("7");
  qv::input::TypeText("42");
  qv::input::PressKey(VK_RETURN);
  EXPECT_EQ(Run(dialog), 1);
  EXPECT_EQ(dialog.Value(102).GetText(), "42");
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
