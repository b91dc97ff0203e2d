/*
 * Adds font aliases to fontconfig from an XML document held in memory, so that each face name a
 * form asks for resolves to a free family of the same kind (sans, mono or serif). Each name lists
 * two families in order of preference. The work is done at most once per process, however often
 * LoadFontAliases is called.
 */
#include "platform/display/FontAliases.h"

#include <fontconfig/fontconfig.h>

namespace qv::display {
namespace {

constexpr const char* kAliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>MS Sans Serif</family><prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>MS Shell Dlg</family><prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>MS Shell Dlg 2</family><prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Tahoma</family><prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Segoe UI</family><prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Arial</family><prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>System</family><prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Courier New</family><prefer><family>Liberation Mono</family><family>DejaVu Sans Mono</family></prefer></alias>
  <alias binding="same"><family>MS Serif</family><prefer><family>Liberation Serif</family><family>DejaVu Serif</family></prefer></alias>
  <alias binding="same"><family>Times New Roman</family><prefer><family>Liberation Serif</family><family>DejaVu Serif</family></prefer></alias>
</fontconfig>
)";

}  // namespace

void LoadFontAliases() {
  // A function-local static runs the lambda only on the first call, and the language makes that
  // thread-safe; later calls only read the stored result.
  static const bool loaded = [] {
    FcInit();
    // FcInit sets up the default configuration first, so the aliases join it rather than an empty
    // one. FcTrue asks fontconfig to report parse errors. The result is stored but never acted on.
    return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kAliases), FcTrue);
  }();
  (void)loaded;
}

}  // namespace qv::display
