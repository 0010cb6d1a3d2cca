#include "app/qt/portal_contrast.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString contrast = QStringLiteral("contrast");
const QString readOne = QStringLiteral("ReadOne");

// 1 is higher contrast; 0, anything else or nothing, none asked for. Read
// wraps the value in one variant more than ReadOne does.
bool moreContrast(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool number = false;
    return value.toUInt(&number) == 1 && number;
}

} // namespace

PortalContrast::PortalContrast(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus)
{
    // Qt's D-Bus module finds a slot's parameter types by name, and Qt 6.4's
    // knows QDBusVariant's only once a message has carried one: without this
    // the connection fails, unless something else came first.
    qRegisterMetaType<QDBusVariant>();
    // From any sender: naming the portal's service here would make Qt ask the
    // bus for its owner and wait for the answer. Only the portal announces
    // its settings on its path.
    m_bus.connect(QString(), path, settings, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    ask(readOne);
}

void PortalContrast::ask(const QString &method)
{
    QDBusMessage question = QDBusMessage::createMethodCall(service, path, settings, method);
    question << appearance << contrast;
    // A portal started on demand may take a while to answer: nothing waits.
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(question), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher *answer) {
        answer->deleteLater();
        answered(answer->reply(), method);
    });
}

void PortalContrast::answered(const QDBusMessage &answer, const QString &method)
{
    const bool failed = answer.type() != QDBusMessage::ReplyMessage;
    // Older portals have Read alone.
    if (failed && method == readOne && answer.errorName() == QDBusError::errorString(QDBusError::UnknownMethod)) {
        ask(QStringLiteral("Read"));
        return;
    }
    emit told(!failed && moreContrast(answer.arguments().value(0)));
}

void PortalContrast::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == appearance && key == contrast)
        emit told(moreContrast(value.variant()));
}
