#pragma once
// What a session-bus client hears of the program's signals, in order.
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <vector>

namespace r88::test {

// The signals a client sees, as they came.
class BusSignalLog : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString name;
        QString path;
        QString kind;
        QString text;  // the name of DeviceAdded, the profile of ProfileChanged
    };
    std::vector<Entry> entries;

public slots:
    void Received(const QDBusMessage& m) {
        const QVariantList a = m.arguments();
        if (m.member() == QLatin1String("ProfileChanged")) {
            entries.push_back({m.member(), m.path(), {}, a.value(0).toString()});
            return;
        }
        entries.push_back({m.member(), a.value(0).value<QDBusObjectPath>().path(), a.value(1).toString(),
                           a.value(2).toString()});
    }
};

}  // namespace r88::test
