// Another program's window under Wayland: it opens, takes the focus as a new window does, and
// stays until killed. Its app id is the first argument.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

namespace {

class PaintedWindow : public QRasterWindow {
protected:
    // A surface without a buffer is never mapped, so it could not take the focus.
    void paintEvent(QPaintEvent *) override {
        QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan);
    }
};

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                 : QStringLiteral("verdan-other-window"));
    PaintedWindow window;
    window.resize(320, 200);
    window.show();
    return app.exec();
}
