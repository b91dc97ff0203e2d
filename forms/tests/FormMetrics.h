#pragma once
// The metrics the form tests lay out with: every font 7 px per character and 13 px high,
// except "System" at 10 points (8 × 16, so two pixels per dialog unit both ways); 96 dpi;
// a 1024 × 768 work area.

#include <string_view>

#include "forms/UIFieldState.h"
#include "forms/UIFont.h"
#include "forms/UIUnitTable.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/FixedMetrics.h"

namespace qv::test {

class FormMetrics : public qv::FixedMetrics {
 public:
  RECT WorkArea() const override { return {0, 0, 1024, 768}; }
  int Dpi() const override { return 96; }
  TEXTMETRIC TextMetrics(const LOGFONT& font) const override {
    TEXTMETRIC metrics = FixedMetrics::TextMetrics(font);
    const bool system = IsSystem(font);
    metrics.tmAveCharWidth = system ? 8 : 7;
    metrics.tmMaxCharWidth = metrics.tmAveCharWidth;
    metrics.tmHeight = system ? 16 : 13;
    metrics.tmAscent = metrics.tmHeight - 3;
    metrics.tmDescent = 3;
    metrics.tmExternalLeading = 0;
    return metrics;
  }
  SIZE TextExtent(const LOGFONT& font, std::string_view text) const override {
    const TEXTMETRIC metrics = TextMetrics(font);
    return {static_cast<LONG>(text.size()) * metrics.tmAveCharWidth, metrics.tmHeight};
  }

 private:
  static bool IsSystem(const LOGFONT& font) {
    return qv::EqualNoCase1252(font.lfFaceName, "System") && font.lfHeight == -13;
  }
};

// Installs the form metrics for the lifetime of the object.
class ScopedFormMetrics {
 public:
  ScopedFormMetrics() {
    qv::SetMetrics(&metrics_);
    Forget();
  }
  ~ScopedFormMetrics() {
    qv::SetMetrics(nullptr);
    Forget();
  }
  ScopedFormMetrics(const ScopedFormMetrics&) = delete;
  ScopedFormMetrics& operator=(const ScopedFormMetrics&) = delete;

 private:
  // The tables follow the metrics; fonts and brushes die with the test's kernel.
  static void Forget() {
    ForgetUnitTables();
    ForgetUIFontsForTests();
    ForgetFieldStateBrushesForTests();
  }

  FormMetrics metrics_;
};

}  // namespace qv::test
