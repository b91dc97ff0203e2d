#include "platform/display/tests/DisplayTestSupport.h"

#include <filesystem>

#include "platform/win32/StandardControlRegistration.h"

namespace qv::display::test {

Display& SharedDisplay() {
  static Display* display = new Display("qv_display_tests");  // lives until the process ends, as Qt does
  return *display;
}

void DisplayTest::SetUp() {
  SharedDisplay();
  KernelTest::SetUp();
  SharedDisplay().UseLink(nullptr);  // the kernel fixture drops the queue's hooks after each test
  RegisterStandardControls();
}

void DisplayTest::Keep(const QImage& image, const char* name) {
  std::filesystem::create_directories("display-shots");
  image.save(QString("display-shots/") + name);
}

}  // namespace qv::display::test
