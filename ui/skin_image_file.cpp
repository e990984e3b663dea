#include "ui/skin_image_file.h"

#include <QFile>

#include "platform/temp_files.h"
#include "profile/json_file.h"

namespace r88::ui {

namespace {
constexpr qint64 kMaxIniBytes = 64 * 1024;
const QString kSection = QStringLiteral("[SKINIMAGE]");

bool OneLine(const QString& value) {
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
}
}  // namespace

QString SkinIniPath() {
    return QString::fromStdString(AppDataFolder()) + QStringLiteral("main.ini");
}

std::optional<SkinImageRecord> ReadSkinIni(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxIniBytes) return std::nullopt;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    bool inSection = false;
    bool found = false;
    SkinImageRecord record;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.compare(kSection, Qt::CaseInsensitive) == 0;
            found = found || inSection;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key.compare(QLatin1String("FLAGS"), Qt::CaseInsensitive) == 0)
            record.flags = value;
        else if (key.compare(QLatin1String("IMAGE"), Qt::CaseInsensitive) == 0)
            record.image = value;
    }
    if (!found) return std::nullopt;
    return record;
}

bool WriteSkinIni(const QString& path, const SkinImageRecord& record) {
    if (!OneLine(record.flags) || !OneLine(record.image)) return false;
    const QString text = kSection + QStringLiteral("\nFLAGS=") + record.flags + QStringLiteral("\nIMAGE=") +
                         record.image + QLatin1Char('\n');
    const QByteArray bytes = text.toUtf8();
    return WriteFileAtomically(QFile::encodeName(path).toStdString(),
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace r88::ui
