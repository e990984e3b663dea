/*
 * Builds a QMenu tree from a skin XML layout. LoadMenuLayout checks the file's size and root
 * element. ReadItems then recurses once per nested Menu element and adds actions, sub-menus and
 * separators in file order.
 */
#include "ui/menu_layout.h"

#include <QFile>
#include <QMenu>
#include <QXmlStreamReader>

#include "ui/skin_resources.h"
#include "ui/texts.h"

namespace r88::ui {

namespace {

// A menu layout is small; anything larger is not one.
constexpr qint64 kMaxMenuLayoutBytes = 256 * 1024;
// The root menu is read at depth 1, so a Menu start tag is rejected at depth 8, which allows the
// root plus seven nested levels.
constexpr int kMaxMenuDepth = 8;

bool ReadItems(QXmlStreamReader& xml, QMenu& menu, int depth) {
    // readNextStartElement returns false at the end tag of the current menu, which ends this level
    // and hands the reader back to the caller.
    while (xml.readNextStartElement()) {
        const QStringView tag = xml.name();
        const QString text = TextOf(xml.attributes().value(QLatin1String("text")).toString());
        if (tag == QLatin1String("MenuElement")) {
            QAction* action = menu.addAction(text);
            action->setObjectName(xml.attributes().value(QLatin1String("name")).toString());
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("Menu")) {
            if (depth >= kMaxMenuDepth) {
                xml.raiseError(QStringLiteral("menus nested too deep"));
                return false;
            }
            QMenu* sub = menu.addMenu(text);
            if (!ReadItems(xml, *sub, depth + 1)) return false;
        } else if (tag == QLatin1String("Separator")) {
            menu.addSeparator();
            xml.skipCurrentElement();
        } else {
            // Unknown elements are skipped along with their contents.
            xml.skipCurrentElement();
        }
    }
    return !xml.hasError();
}

}  // namespace

std::unique_ptr<QMenu> LoadMenuLayout(const QString& relativePath, QString* error) {
    const QString path = CSkinResources::Instance().Folder() + relativePath;
    auto fail = [&](const QString& why) -> std::unique_ptr<QMenu> {
        if (error != nullptr) *error = path + QStringLiteral(": ") + why;
        return nullptr;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    if (file.size() > kMaxMenuLayoutBytes) return fail(QStringLiteral("too large for a menu layout"));
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Menu"))
        return fail(QStringLiteral("not a menu layout"));
    auto menu = std::make_unique<QMenu>();
    // On any failure the partly built menu is destroyed through the unique_ptr, and only nullptr
    // is returned.
    if (!ReadItems(xml, *menu, 1)) return fail(xml.errorString());
    return menu;
}

}  // namespace r88::ui
