#pragma once
// Showing values on controls without notifying, and the numbered control
// families of the layouts ("<prefix>n").
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QSignalBlocker>
#include <QString>

namespace r88::ui {

inline QString NumberedName(const char* prefix, int n) {
    return QString::fromLatin1(prefix) + QString::number(n);
}

// The n of "<prefix>n" for n in first..last, or -1.
inline int NumberOfName(const QString& name, const char* prefix, int first, int last) {
    const QLatin1String p(prefix);
    if (!name.startsWith(p)) return -1;
    bool ok = false;
    const int n = name.mid(p.size()).toInt(&ok);
    return ok && n >= first && n <= last && name == NumberedName(prefix, n) ? n : -1;
}

inline void ShowChecked(QAbstractButton* button, bool on) {
    if (button == nullptr) return;
    const QSignalBlocker block(button);
    // A group with nothing selected needs its options free of each other while they are set.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(on);
    button->setAutoExclusive(exclusive);
}

inline void ShowSliderValue(QAbstractSlider* slider, int value) {
    if (slider == nullptr) return;
    const QSignalBlocker block(slider);
    slider->setValue(value);
}

}  // namespace r88::ui
