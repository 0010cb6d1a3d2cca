#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusMessage;
class QDBusVariant;

// The desktop's request for more contrast, as the desktop portal's Settings
// interface tells it on a bus: org.freedesktop.appearance's "contrast", 1
// for higher contrast. The portal is asked once, at construction, which
// returns without waiting for the answer; its announcements of changes are
// followed from then on.
class PortalContrast : public QObject {
    Q_OBJECT

public:
    explicit PortalContrast(const QDBusConnection &bus, QObject *parent = nullptr);

signals:
    // Each time the portal tells the setting: once for the answer, which is
    // false where no portal answers or it has no such setting (an older
    // portal), then at each change it announces.
    void told(bool more);

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void ask(const QString &method);
    void answered(const QDBusMessage &answer, const QString &method);

    QDBusConnection m_bus;
};
