#pragma once
// The session-bus object through which a desktop script reports the
// focused application where the program cannot see it (Wayland):
// /com/vantiro/r88/Focus, interface com.vantiro.r88.Focus. Only callers of
// this user are heard; a report is taken as the X server's would be (the
// switch still waits for the focus to settle), and ignored while the
// program watches the X server itself.
#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QString>

namespace r88 {

class CFocusProfileSwitcher;

class CFocusBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.vantiro.r88.Focus")
    Q_PROPERTY(bool Enabled READ Enabled)
public:
    static constexpr char kPath[] = "/com/vantiro/r88/Focus";
    static constexpr char kInvalidArgument[] = "com.vantiro.r88.Error.InvalidArgument";

    explicit CFocusBus(CFocusProfileSwitcher& switcher, QObject* parent = nullptr);
    ~CFocusBus() override;

    // Puts the object on `connection`; false when it is not connected or
    // the path is taken.
    bool Register(QDBusConnection connection);

    bool Enabled() const;

public slots:
    // `application`: the window class or program name, "" when no window
    // has the focus; at most 256 bytes.
    Q_SCRIPTABLE void ReportFocus(const QString& application);

private:
    bool CallerIsThisUser();

    CFocusProfileSwitcher& switcher_;
    QString connectionName_;
    // Callers already checked, by unique name (never reused on a bus).
    QHash<QString, bool> callers_;
};

}  // namespace r88
