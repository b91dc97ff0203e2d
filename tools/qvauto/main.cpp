// qvauto [--socket PATH | --pid N] [--json] [--timeout MS] REQUEST [ARG...]
// Drives a program through its automation endpoint. "shot" writes the PNG to the file
// named by a last argument ending in ".png" (default "shot.png").
// Exit: 0 success, 1 error reply, 2 no connection or time-out.

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/AutomationClient.h"

namespace {

constexpr int kDefaultTimeoutMs = 30000;

void PrintTree(const QJsonArray& windows, int depth) {
  for (const QJsonValue& value : windows) {
    const QJsonObject node = value.toObject();
    QStringList state;
    for (const QJsonValue& s : node.value("state").toArray()) state.append(s.toString());
    const QJsonArray rect = node.value("rect").toArray();
    std::printf("%*s%lld %s id=%d \"%s\" (%d,%d,%d,%d) %s\n", depth * 2, "",
                static_cast<long long>(node.value("handle").toDouble()), qPrintable(node.value("class").toString()),
                node.value("id").toInt(), node.value("text").toString().toUtf8().constData(), rect[0].toInt(),
                rect[1].toInt(), rect[2].toInt(), rect[3].toInt(), qPrintable(state.join(",")));
    PrintTree(node.value("children").toArray(), depth + 1);
  }
}

int Usage() {
  std::fputs("qvauto [--socket PATH | --pid N] [--json] [--timeout MS] REQUEST [ARG...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  bool json = false;
  int timeoutMs = kDefaultTimeoutMs;
  int i = 1;
  for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view option = argv[i];
    if (option == "--json") {
      json = true;
    } else if (option == "--socket" && i + 1 < argc) {
      path = argv[++i];
    } else if (option == "--pid" && i + 1 < argc) {
      path = qv::display::AutomationPath(std::atoi(argv[++i]));
    } else if (option == "--timeout" && i + 1 < argc) {
      timeoutMs = std::atoi(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();
  if (path.empty()) path = qv::display::OnlyAutomationPath();
  if (path.empty()) {
    std::fputs("qvauto: kein Programm mit Automatisierung gefunden\n", stderr);
    return 2;
  }
  const std::string request = argv[i++];
  std::vector<std::string> args(argv + i, argv + argc);
  std::string shotFile = "shot.png";
  if (request == "shot" && args.size() > 1 && args.back().ends_with(".png")) {
    shotFile = args.back();
    args.pop_back();
  }
  const std::optional<std::string> reply =
      qv::display::CallEndpoint(path, qv::display::RequestLine(request, args), timeoutMs);
  if (!reply) {
    std::fprintf(stderr, "qvauto: keine Antwort von %s\n", path.c_str());
    return 2;
  }
  const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(*reply)).object();
  const bool ok = object.value("ok").toBool();
  if (ok && object.contains("png")) {
    QFile file(QString::fromStdString(shotFile));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray::fromBase64(object.value("png").toString().toLatin1())) < 0) {
      std::fprintf(stderr, "qvauto: %s kann nicht geschrieben werden\n", shotFile.c_str());
      return 1;
    }
  }
  if (json) {
    std::printf("%s\n", reply->c_str());
  } else if (!ok) {
    std::fprintf(stderr, "qvauto: %s\n", object.value("error").toString().toUtf8().constData());
  } else if (object.contains("windows")) {
    PrintTree(object.value("windows").toArray(), 0);
  } else if (object.contains("items")) {
    for (const QJsonValue& item : object.value("items").toArray()) std::printf("%s\n", item.toString().toUtf8().constData());
  } else if (object.contains("png")) {
    std::printf("%s\n", shotFile.c_str());
  }
  return ok ? 0 : 1;
}
