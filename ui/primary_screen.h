#pragma once
// The primary screen's size, which the settings writes hand to the devices.
#include <QGuiApplication>
#include <QScreen>
#include <QSize>

namespace r88::ui {

// An empty size while there is no screen.
inline QSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize();
}

}  // namespace r88::ui
