#include "app/main_window.h"
#include "app/qt/portal_contrast.h"
#include "app/qt/qt_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("puzzle15"));
    QApplication::setApplicationVersion(QStringLiteral(PUZZLE15_VERSION));
    // The menu entry org.example.puzzle15.desktop names this program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.puzzle15"));
    MainWindow form;
    QtWindow::prepareApplication(form);
    QtWindow window(form);
    // The desktop's request for more contrast, answered while the window
    // shows: the design until then, and where the desktop does not say.
    const PortalContrast contrast(QDBusConnection::sessionBus());
    QObject::connect(&contrast, &PortalContrast::told, &window, &QtWindow::setMoreContrast);
    window.show();
    return app.exec();
}
