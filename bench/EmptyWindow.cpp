// The start-up baseline: a Qt Gui program that shows one window, paints it once, says
// "painted" on its standard output once the painting is shown, and exits. Empty, or with
// "--text" one line of text in the dialogs' face (so its start also starts fontconfig and
// loads a face, as the program's first form does).

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

class BaselineWindow : public QRasterWindow {
 public:
  explicit BaselineWindow(bool withText) : withText_(withText) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(), size()), Qt::lightGray);
    if (withText_) {
      // The dialogs' face at its size in the program's metrics (12 pixels to the em).
      QFont font("Liberation Sans");
      font.setPixelSize(12);
      painter.setFont(font);
      painter.drawText(QPoint(12, 24), "Vermessung mit Grenzfeststellung");
    }
    painter.end();
    // After the event the painting is flushed to the window; then it is shown.
    QTimer::singleShot(0, qApp, [] {
      std::fputs("painted\n", stdout);
      std::fflush(stdout);
      QGuiApplication::quit();
    });
  }

 private:
  bool withText_;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  BaselineWindow window(argc > 1 && std::strcmp(argv[1], "--text") == 0);
  window.resize(800, 600);
  window.show();
  return application.exec();
}
