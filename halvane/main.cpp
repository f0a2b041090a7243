#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Halvane");
    QMainWindow window;
    window.setWindowTitle("Halvane");
    window.show();
    return app.exec();
}
