/*
 * A clipboard where CF_TEXT lives on the desktop's clipboard through Qt, converted between CP1252
 * text with CRLF and UTF-8 with LF. Every other format stays in a local map. order_ keeps the
 * order in which formats were first set; Formats lists text only while the desktop clipboard holds
 * some.
 */
#include "platform/display/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "platform/runtime/CodePage.h"

namespace qv::display {
namespace {

QClipboard& System() { return *QGuiApplication::clipboard(); }

bool SystemHasText() { return !System().text().isEmpty(); }

}  // namespace

void SystemClipboard::Clear() {
  order_.clear();
  local_.clear();
  System().clear();
}

void SystemClipboard::Set(UINT format, std::string bytes) {
  if (format == CF_TEXT) {
    // The block ends with its zero; anything after it is not text.
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    std::string lines;
    lines.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) lines += bytes[i];
    System().setText(QString::fromUtf8(Cp1252ToUtf8(lines)));
  } else {
    local_[format] = std::move(bytes);
  }
  if (std::find(order_.begin(), order_.end(), format) == order_.end()) order_.push_back(format);
}

std::optional<std::string> SystemClipboard::Get(UINT format) const {
  if (format == CF_TEXT) {
    if (!SystemHasText()) return std::nullopt;
    const std::string text = Utf8ToCp1252(System().text().toStdString());
    std::string bytes;
    bytes.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
      // A LF without a CR before it gains one, so existing CRLF pairs are not doubled.
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) bytes += '\r';
      bytes += text[i];
    }
    bytes += '\0';
    return bytes;
  }
  auto it = local_.find(format);
  if (it == local_.end()) return std::nullopt;
  return it->second;
}

std::vector<UINT> SystemClipboard::Formats() const {
  std::vector<UINT> formats;
  for (UINT format : order_)
    if (format != CF_TEXT || SystemHasText()) formats.push_back(format);
  // Text placed on the desktop clipboard by other programs is listed too, after the local formats.
  if (SystemHasText() && std::find(formats.begin(), formats.end(), CF_TEXT) == formats.end())
    formats.push_back(CF_TEXT);
  return formats;
}

}  // namespace qv::display
