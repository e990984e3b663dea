#pragma once
// Images the custom controls name in their attributes: a path inside the skin
// folder (or an absolute one); an empty or unreadable path gives a null pixmap.
#include <QPixmap>
#include <QString>

#include "ui/skin_resources.h"

namespace r88::ui {

inline QPixmap SkinPixmap(const QString& path) {
    if (path.isEmpty()) return {};
    return QPixmap(CSkinResources::Instance().LayoutPath(path));
}

}  // namespace r88::ui
