#pragma once
// Controls are known by the names the skin's layouts give them. A name is
// compared whatever its case, as the skin's tag table compares its tags, so
// a layout may spell a name in either case.
#include <QLatin1String>
#include <QString>

namespace r88::ui {

inline bool IsControl(const QString& name, const char* candidate) {
    return name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
}

inline bool IsControl(const QString& name, const QString& candidate) {
    return name.compare(candidate, Qt::CaseInsensitive) == 0;
}

}  // namespace r88::ui
