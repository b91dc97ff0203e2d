/*
 * Runs the colour button's pick. A click reflected from the parent builds a blocking call with the
 * current colour as "#RRGGBB" text, one choice per palette entry and an optional other choice. The
 * answer is applied through UpdateColor: palette choices map back by id, the other choice's answer
 * text is parsed, and anything unreadable leaves the colour unchanged.
 */
#include "platform/mfc/MFCColorButton.h"

#include <array>
#include <optional>
#include <string>

#include "platform/win32/BlockingCalls.h"

IMPLEMENT_DYNAMIC(CMFCColorButton, CMFCButton)

BEGIN_MESSAGE_MAP(CMFCColorButton, CMFCButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CMFCColorButton::OnClicked)
END_MESSAGE_MAP()

namespace {

// The fixed choices, offered with ids 1 to 16 in this order.
constexpr std::array<COLORREF, 16> kPalette = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

std::string ColourText(COLORREF color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (const int part : {GetRValue(color), GetGValue(color), GetBValue(color)}) {
    // High then low nibble of each byte: RGB(255, 128, 0) becomes "#FF8000".
    text += kDigits[part >> 4];
    text += kDigits[part & 15];
  }
  return text;
}

// "#RRGGBB", hexadecimal digits in either case; anything else is no colour.
std::optional<COLORREF> ParseColourText(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int parts[3] = {};
  for (size_t i = 1; i < 7; ++i) {
    const char ch = text[i];
    int digit = 0;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    else return std::nullopt;
    // Characters 1-2, 3-4 and 5-6 build the red, green and blue parts; "#1a2B3c" gives 26, 43 and
    // 60.
    parts[(i - 1) / 2] = parts[(i - 1) / 2] * 16 + digit;
  }
  return RGB(static_cast<BYTE>(parts[0]), static_cast<BYTE>(parts[1]), static_cast<BYTE>(parts[2]));
}

}  // namespace

void CMFCColorButton::SetColor(COLORREF color) {
  m_Color = color;
  // Only a created window is repainted; before that the value is just stored.
  if (m_hWnd) Invalidate();
}

void CMFCColorButton::EnableOtherButton(LPCTSTR label, BOOL, BOOL enable) {
  // A null label is stored as an empty text.
  m_strOtherText = label ? label : "";
  m_bEnabledInOtherButton = enable;
}

void CMFCColorButton::UpdateColor(COLORREF color) { SetColor(color); }

BOOL CMFCColorButton::OnClicked() {
  qv::BlockingCall call;
  call.kind = "ColorPicker";
  call.owner = m_hWnd;
  CString caption;
  GetWindowText(caption);
  call.caption = caption.GetString();
  call.text = ColourText(m_Color);
  for (size_t i = 0; i < kPalette.size(); ++i) call.choices.push_back({static_cast<int>(i) + 1, ColourText(kPalette[i])});
  if (m_bEnabledInOtherButton) call.choices.push_back({kOtherColours, m_strOtherText.GetString()});
  const qv::BlockingAnswer answer = qv::AskResponder(call);

  std::optional<COLORREF> picked;
  // Any id that is neither a palette index nor kOtherColours leaves picked empty, as does other
  // text that fails to parse.
  if (answer.id >= 1 && answer.id <= static_cast<int>(kPalette.size())) picked = kPalette[static_cast<size_t>(answer.id) - 1];
  else if (answer.id == kOtherColours) picked = ParseColourText(answer.text);
  if (!picked) return TRUE;  // closed without a choice: nothing to report
  UpdateColor(*picked);
  return FALSE;              // the parent hears of the new colour
}
