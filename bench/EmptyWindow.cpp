// The start-up baseline: a Qt Gui program that shows one empty window, paints it once and
// exits.

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

namespace {

class EmptyWindow : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(QPoint(), size()), Qt::lightGray);
    QTimer::singleShot(0, qApp, &QGuiApplication::quit);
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
