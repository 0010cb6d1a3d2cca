// The Qt front end's reading of the desktop's request for more contrast
// (PortalContrast) from a portal of the test's own: tests/e2e/
// settings_portal.py on dbusmock, on a session bus of the test's own. The
// window's drawing of it is judged from the screen (tests/e2e/
// tst_portal_contrast.py).

#include "app/qt/portal_contrast.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString e2e = QStringLiteral(PUZZLE15_SOURCE_DIR "/tests/e2e/");
const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");

// Whether the reader has told so many times, within the milliseconds given.
bool toldTimes(const QSignalSpy &spy, int times, int ms = 5000)
{
    return QTest::qWaitFor([&] { return spy.count() >= times; }, ms) && spy.count() == times;
}

} // namespace

class tst_PortalContrast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    // First: nothing else has made Qt's D-Bus module carry a variant yet.
    void followsAnnouncements();
    void startsWithoutWaiting();
    void answer_data();
    void answer();

private:
    void startPortal(const QVariantMap &parameters);
    void announce(const QString &group, const QString &key, uint value);
    static bool told(const QSignalSpy &spy, int index) { return spy.at(index).at(0).toBool(); }

    QProcess m_daemon;
    QProcess m_portal;
    QString m_address;
    std::unique_ptr<QDBusConnection> m_bus; // the program's side
    std::unique_ptr<QDBusConnection> m_desktop; // the desktop's side
};

void tst_PortalContrast::initTestCase()
{
    m_daemon.start(QStringLiteral("dbus-daemon"), { QStringLiteral("--config-file=") + e2e + "session_bus.conf",
                                                    QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    QVERIFY2(m_daemon.waitForStarted(), "no dbus-daemon: scripts/deps.sh --tests installs it");
    while (!m_daemon.canReadLine())
        QVERIFY2(m_daemon.waitForReadyRead(30000), m_daemon.readAllStandardError().constData());
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, QStringLiteral("program")));
    m_desktop = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, QStringLiteral("desktop")));
    QVERIFY(m_bus->isConnected() && m_desktop->isConnected());
}

void tst_PortalContrast::cleanupTestCase()
{
    m_bus.reset();
    m_desktop.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("program"));
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

void tst_PortalContrast::cleanup()
{
    if (m_portal.state() != QProcess::NotRunning) {
        m_portal.kill();
        m_portal.waitForFinished();
    }
    QVERIFY(QTest::qWaitFor([this] { return !m_desktop->interface()->isServiceRegistered(portalName); }, 5000));
}

// dbusmock serving settings_portal.py with the parameters, once it holds
// the portal's name.
void tst_PortalContrast::startPortal(const QVariantMap &parameters)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_portal.setProcessEnvironment(environment);
    m_portal.start(QStringLiteral("/usr/bin/python3"),
                   { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                     e2e + "settings_portal.py", QStringLiteral("-p"),
                     QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson()) });
    QVERIFY2(QTest::qWaitFor([this] { return m_desktop->interface()->isServiceRegistered(portalName)
                                             || m_portal.state() == QProcess::NotRunning; }, 30000),
             "the portal starts");
    QVERIFY2(m_portal.state() == QProcess::Running,
             "dbusmock ended: scripts/deps.sh --tests installs python3-dbusmock");
}

// SettingChanged as the portal sends it, from the desktop's connection.
void tst_PortalContrast::announce(const QString &group, const QString &key, uint value)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    QVERIFY(m_desktop->send(signal));
}

void tst_PortalContrast::answer_data()
{
    QTest::addColumn<bool>("portal");
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<bool>("more");
    QTest::newRow("contrast 1") << true << QVariantMap { { "contrast", 1 } } << true;
    QTest::newRow("contrast 0") << true << QVariantMap { { "contrast", 0 } } << false;
    QTest::newRow("no such setting") << true << QVariantMap {} << false;
    // An older portal: the value is read with Read, one variant deeper.
    QTest::newRow("Read alone, contrast 1") << true << QVariantMap { { "contrast", 1 }, { "version", 1 } } << true;
    QTest::newRow("Read alone, no such setting") << true << QVariantMap { { "version", 1 } } << false;
    QTest::newRow("no portal") << false << QVariantMap {} << false;
}

// The portal's answer, told once.
void tst_PortalContrast::answer()
{
    QFETCH(bool, portal);
    QFETCH(QVariantMap, parameters);
    QFETCH(bool, more);
    if (portal)
        startPortal(parameters);
    const PortalContrast reader(*m_bus);
    QSignalSpy spy(&reader, &PortalContrast::told);
    QVERIFY(toldTimes(spy, 1, 20000));
    QCOMPARE(told(spy, 0), more);
}

// A portal that never answers holds up nothing: the reader is made at once
// (a call that waited would take D-Bus's 25 seconds), and hears what the
// portal announces meanwhile.
void tst_PortalContrast::startsWithoutWaiting()
{
    startPortal({ { "contrast", 1 }, { "silent", true } });
    QElapsedTimer clock;
    clock.start();
    const PortalContrast reader(*m_bus);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    QSignalSpy spy(&reader, &PortalContrast::told);
    // No answer shows that the bus has the reader's wish for the portal's
    // signals: a call of its own after it, answered, does.
    QVERIFY(m_bus->interface()->isServiceRegistered(portalName));
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), 1);
    QVERIFY(toldTimes(spy, 1));
    QVERIFY(told(spy, 0));
}

// Each change of the contrast is told, and nothing else the portal
// announces. The desktop's messages arrive in order: when the reader tells
// of the last one, it has seen every one before it.
void tst_PortalContrast::followsAnnouncements()
{
    startPortal({ { "contrast", 0 } });
    const PortalContrast reader(*m_bus);
    QSignalSpy spy(&reader, &PortalContrast::told);
    QVERIFY(toldTimes(spy, 1));
    QVERIFY(!told(spy, 0));
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    announce(appearance, QStringLiteral("color-scheme"), 1);
    announce(QStringLiteral("org.example.other"), QStringLiteral("contrast"), 1);
    announce(appearance, QStringLiteral("contrast"), 0);
    QVERIFY(toldTimes(spy, 2));
    QVERIFY2(!told(spy, 1), "another setting was taken for the contrast");
    announce(appearance, QStringLiteral("contrast"), 1);
    QVERIFY(toldTimes(spy, 3));
    QVERIFY(told(spy, 2));
    announce(appearance, QStringLiteral("contrast"), 0);
    QVERIFY(toldTimes(spy, 4));
    QVERIFY(!told(spy, 3));
}

QTEST_GUILESS_MAIN(tst_PortalContrast)
#include "tst_portal_contrast.moc"
