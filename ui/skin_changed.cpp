#include "ui/skin_changed.h"

#include <QFileInfo>
#include <QImageReader>

#include "ui/skin_resources.h"

namespace r88::ui {

namespace {
// A background larger than this in either direction, in pixels or as a file
// is refused: decoding it would take the memory of many screens.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = 16384LL * 8192LL;
constexpr qint64 kMaxPictureBytes = 64LL * 1024 * 1024;
}  // namespace

ObserverImpl<SkinChangedParam>& SkinChangedObserver() {
    static ObserverImpl<SkinChangedParam> observer;
    return observer;
}

QString SkinPicturePath(const QString& picture) {
    if (picture.isEmpty() || QFileInfo(picture).isAbsolute()) return picture;
    const QString path = CSkinResources::Instance().Folder() + picture;
    if (!QFileInfo::exists(path) && path.endsWith(QLatin1String(".png"))) {
        const QString svg = path.chopped(4) + QStringLiteral(".svg");
        if (QFileInfo::exists(svg)) return svg;
    }
    return path;
}

bool SkinPictureReadable(const QString& picture) {
    const QString path = SkinPicturePath(picture);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable() || info.size() > kMaxPictureBytes)
        return false;
    QImageReader reader(path);
    if (!reader.canRead()) return false;
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return reader.format() == "svg";  // drawn at any size
    return size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide &&
           static_cast<qint64>(size.width()) * size.height() <= kMaxPicturePixels;
}

}  // namespace r88::ui
