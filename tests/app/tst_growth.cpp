// Changing the board's size destroys the numbered tiles and creates new
// ones. Done over and over by clicking the options, it must leave exactly
// the widgets a fresh window has and hold its memory steady.

#include "app/main_window.h"
#include "app/qt/peers.h"
#include "app/qt/qt_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define PUZZLE15_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PUZZLE15_UNDER_ASAN 1
#endif
#endif

namespace {

// The bytes this process holds from the C library's allocator, in its heap
// and in blocks of their own. Not the resident memory: under qemu's user
// emulation that is the emulator's, whose code cache grows as it likes.
qint64 allocatedBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

int widgetsIn(QtWindow &w) { return int(w.findChildren<QWidget *>().size()); }

} // namespace

class tst_Growth : public QObject {
    Q_OBJECT

private slots:
    // As the program does, once, before it makes its window.
    void initTestCase()
    {
        const MainWindow form;
        QtWindow::prepareApplication(form);
    }
    void sizeChangesLeaveNothingBehind();
};

void tst_Growth::sizeChangesLeaveNothingBehind()
{
    MainWindow form;
    QtWindow w(form);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const int startWidgets = widgetsIn(w);
    const int startObjects = int(w.findChildren<QObject *>().size());
    const int startControls = int(form.controls().size());
    QCOMPARE(int(form.board->BoardSize), 4);

    // 5, 4, 3, 4, 5, 4, ...: every click selects another size.
    const int order[] = { 1, 2, 1, 0 };
    const int changes = 10000;
    qint64 afterHundred = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < changes; ++i) {
        const int option = order[(i + 1) % 4];
        QTest::mouseClick(qtpeers::widgetOf(*form.Option1(qint16(option))), Qt::LeftButton);
        QCoreApplication::processEvents(); // paints the new board, as the event loop would
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (form.board->BoardSize != option + 3)
            QFAIL(qPrintable(QStringLiteral("change %1 to option %2 left a %3x%3 board")
                                 .arg(i)
                                 .arg(option)
                                 .arg(form.board->BoardSize)));
        if (i + 1 == 100)
            afterHundred = allocatedBytes();
    }
    const qint64 atEnd = allocatedBytes();
    qInfo("%d size changes in %lld ms; allocated memory %lld KiB after 100, %lld KiB after %d", changes,
          timer.elapsed(), afterHundred / 1024, atEnd / 1024, changes);

    // The 10,000th change selected "4" again, as start-up did.
    QCOMPARE(int(form.board->BoardSize), 4);
    QCOMPARE(widgetsIn(w), startWidgets);
    QCOMPARE(int(w.findChildren<QObject *>().size()), startObjects);
    QCOMPARE(int(form.controls().size()), startControls);
    QCOMPARE(int(form.Command1.count()), 16);

#ifdef PUZZLE15_UNDER_ASAN
    qInfo("allocated memory not compared: AddressSanitizer has an allocator of its own");
#else
    QVERIFY(afterHundred > 0 && atEnd > 0);
    QVERIFY2(atEnd - afterHundred < 1024 * 1024,
             qPrintable(QStringLiteral("allocated memory grew by %1 KiB").arg((atEnd - afterHundred) / 1024)));
#endif
}

QTEST_MAIN(tst_Growth)
#include "tst_growth.moc"
