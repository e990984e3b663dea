#include "ui/skin_changed.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "ui/skin_resources.h"

namespace r88::ui {

namespace {
// A background larger than this in either direction, in pixels or as a file
// is refused: decoding it would take the memory of many screens.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = 16384LL * 8192LL;
constexpr qint64 kMaxPictureBytes = 64LL * 1024 * 1024;
constexpr qint64 kBytesPerPixel = 4;  // Qt decodes into 32-bit pixels
}  // namespace

qint64 SkinPictureMaxPixels() {
    // Qt refuses to decode beyond its allocation limit (in MiB; 0: none).
    const qint64 limitMiB = QImageReader::allocationLimit();
    if (limitMiB <= 0) return kMaxPicturePixels;
    return std::min(kMaxPicturePixels, limitMiB * 1024 * 1024 / kBytesPerPixel);
}

int SkinPictureMaxSide() {
    return kMaxPictureSide;
}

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
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
        static_cast<qint64>(size.width()) * size.height() > SkinPictureMaxPixels())
        return false;
    // A header is no picture: only what decodes is taken.
    return !reader.read().isNull();
}

}  // namespace r88::ui
