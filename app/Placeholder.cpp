/*
 * Shows one empty main window, titled and maximized, and runs the event loop until the application
 * quits.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tavric串口调示工具 2021春季版"));
    window.showMaximized();
    return application.exec();
}
