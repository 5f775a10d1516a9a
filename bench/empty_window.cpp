// The reference of bench/window_ready.sh: an empty Qt main window, titled so the script finds it;
// with --maximized it opens maximized, as Jentrix does, so that both paint as many pixels.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Empty reference window");
    window.resize(1024, 700);
    if (QApplication::arguments().contains("--maximized")) window.showMaximized();
    else window.show();
    return app.exec();
}
