// The start-up baseline: a Qt Gui program that shows one empty window, paints it once,
// says "painted" on its standard output once the painting is shown, and exits.

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include <cstdio>

namespace {

class EmptyWindow : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(QPoint(), size()), Qt::lightGray);
    // After the event the painting is flushed to the window; then it is shown.
    QTimer::singleShot(0, qApp, [] {
      std::fputs("painted\n", stdout);
      std::fflush(stdout);
      QGuiApplication::quit();
    });
  }
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  EmptyWindow window;
  window.resize(800, 600);
  window.show();
  return application.exec();
}
