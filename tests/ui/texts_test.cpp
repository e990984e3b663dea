/*
 * Checks the language texts three ways. First, widgets given a text identifier show the text of
 * the loaded language file and follow each new load. Second, every identifier read from the skin's
 * .ui files has a finished text in every .ts file, and all .ts files carry the same identifiers.
 * Third, the build's text_id_check tool, run on a tiny source tree, passes when every identifier
 * has a text and fails naming each gap. The first test loads languages into the shared CLanguage
 * instance.
 */
#include "ui/texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "tests/ui/ui_fixture.h"

namespace r88::ui {
namespace {

// Points at the compiled .qm files in the build tree, not the .ts sources in the source tree.
QString QmPath(const char* lang) {
    return test::BinaryDir() + QStringLiteral("/share/vantiro-r88/lang/") + QString::fromLatin1(lang) +
           QStringLiteral(".qm");
}

TEST(Texts, WidgetsFollowTheLanguageAndKeepTheirIdentifier) {
    QWidget top;
    auto* label = new QLabel(&top);
    auto* button = new QPushButton(&top);
    SetTextId(label, QStringLiteral("message_text_9"));
    button->setProperty("toolTipId", QStringLiteral("tip_close"));

    // Loading alone updates the label and the tooltip; the widgets are not touched again between
    // loads.
    ASSERT_TRUE(CLanguage::Instance().Load(QmPath("en")));
    EXPECT_EQ(label->text(), QStringLiteral("This profile file belongs to another kind of device."));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Close to the tray"));

    ASSERT_TRUE(CLanguage::Instance().Load(QmPath("zh_CN")));
    EXPECT_EQ(label->text(), QStringLiteral("该配置文件不属于此类设备。"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("关闭到托盘"));

    // A plain text is not touched by the next language change.
    SetPlainText(label, QStringLiteral("3 macros"));
    ASSERT_TRUE(CLanguage::Instance().Load(QmPath("en")));
    EXPECT_EQ(label->text(), QStringLiteral("3 macros"));

    // Without a language file identifiers show as themselves.
    EXPECT_FALSE(CLanguage::Instance().Load(QString()));
    EXPECT_EQ(TextOf(QStringLiteral("message_text_9")), QStringLiteral("message_text_9"));
}

// Every identifier the skin uses (combo item texts included) has a text in
// every language file, and every language file has the same identifiers.
TEST(Texts, EveryLanguageFileCarriesEveryIdentifierTheSkinUses) {
    // Reads one .ts file and returns the identifiers of its messages. The id comes from each
    // message element and is taken when its translation element is reached. An empty or unfinished
    // translation is reported as a failure, but its id is still counted, so the later set
    // comparison is about identifiers only.
    auto idsOfTs = [](const QString& path) {
        QSet<QString> ids;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        QXmlStreamReader xml(&f);
        bool unfinished = false;
        QString id;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("message"))
                id = xml.attributes().value(QLatin1String("id")).toString();
            if (xml.name() == QLatin1String("translation")) {
                unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
                // readElementText consumes the translation element, leaving the reader after its
                // end tag.
                if (xml.readElementText().isEmpty() || unfinished)
                    ADD_FAILURE() << "no text for " << id.toStdString();
                ids.insert(id);
            }
        }
        EXPECT_FALSE(xml.hasError()) << path.toStdString();
        return ids;
    };
    QSet<QString> used;
    // Walks every .ui file below the skin directory, subdirectories included.
    QDirIterator it(test::SourceDir() + QStringLiteral("/skin"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QStringList widgets;     // classes of the open widgets, innermost last
        bool comboItem = false;  // the texts of a combo's items are identifiers too
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                // Popping at each widget end keeps the list's last entry as the innermost open
                // widget.
                if (xml.name() == QLatin1String("widget") && !widgets.isEmpty()) widgets.removeLast();
                if (xml.name() == QLatin1String("item")) comboItem = false;
                continue;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("widget")) {
                widgets << xml.attributes().value(QLatin1String("class")).toString();
                continue;
            }
            if (xml.name() == QLatin1String("item")) {
                // Only items inside a QComboBox count; an item of a layout sees the widget holding
                // that layout instead.
                comboItem = !widgets.isEmpty() && widgets.last() == QLatin1String("QComboBox");
                continue;
            }
            if (xml.name() != QLatin1String("property")) continue;
            const auto name = xml.attributes().value(QLatin1String("name"));
            if (name == QLatin1String("textId") || name == QLatin1String("toolTipId") ||
                (comboItem && name == QLatin1String("text"))) {
                // Moves onto the value element, such as string, whose text is the identifier.
                xml.readNextStartElement();
                used.insert(xml.readElementText());
            }
        }
    }
    const QStringList languages = QDir(test::SourceDir() + QStringLiteral("/lang")).entryList({"*.ts"});
    // At least two languages are needed so that comparing their identifier sets means something.
    ASSERT_GE(languages.size(), 2);
    QSet<QString> first;
    for (const QString& ts : languages) {
        const QSet<QString> ids = idsOfTs(test::SourceDir() + QStringLiteral("/lang/") + ts);
        for (const QString& id : used)
            EXPECT_TRUE(ids.contains(id)) << ts.toStdString() << " lacks " << id.toStdString();
        // The first language's set is the reference that every other file must equal.
        if (first.isEmpty()) first = ids;
        EXPECT_EQ(ids, first) << ts.toStdString() << " differs from " << languages.first().toStdString();
    }
}

// The build's text check, run on a small source tree: it passes while every
// used identifier has a finished text in every language, and names each gap.
TEST(Texts, BuildCheckFailsOnAnIdentifierALanguageLacksOrHasUnfinished) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    auto write = [&tree](const QString& rel, const QByteArray& text) {
        const QString path = tree.filePath(rel);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Builds a minimal .ts file with one context. Each translation element comes as raw text, so a
    // case can make it unfinished or empty.
    auto ts = [](const QByteArray& lang, const QList<QPair<QByteArray, QByteArray>>& texts) {
        QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TS version=\"2.1\" language=\"" +
                         lang + "\"><context><name>texts</name>\n";
        for (const auto& [id, translation] : texts)
            out += "<message id=\"" + id + "\"><source>x</source>" + translation + "</message>\n";
        return out + "</context></TS>\n";
    };
    // Runs the built tool on the tree, waits up to 30 seconds, and gives back its exit code and
    // standard error.
    auto check = [&tree] {
        QProcess p;
        p.start(test::BinaryDir() + QStringLiteral("/bin/text_id_check"), {tree.path()});
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    // Every way of using an identifier the check knows, each with its own id.
    write(
        "skin/main.ui",
        "<ui><widget class=\"QWidget\"><widget class=\"QLabel\"><property name=\"textId\"><string>from_layout"
        "</string></property><property name=\"toolTipId\"><string>from_tip</string></property></widget>"
        "<widget class=\"QComboBox\"><item><property name=\"text\"><string>from_combo</string></property>"
        "</item></widget></widget></ui>");
    write("skin/XML/Menus/menu.xml", "<Menu><MenuElement name=\"exit\" text=\"from_menu\"/></Menu>");
    // Besides the ways of use, the source holds look-alikes: an identifier in a comment, a
    // property name, an object name, a two-argument TextOf and a TextOf of a non-literal.
    write("app/page.cpp",
          "// TextOf(\"in_a_comment\") is no use\n"
          "constexpr char kLightOnText[] = \"from_constant\";\n"
          "constexpr char kTextId[] = \"textId\";  // a property name, not a text\n"
          "void F(QLabel* l) {\n"
          "    ui::SetTextId(l, QStringLiteral(\"from_call\"));\n"
          "    l->setText(ui::TextOf(QString::fromLatin1(\"from_nested\")).arg(1));\n"
          "    look.nameId = down ? \"from_assign_a\" : \"from_assign_b\";\n"
          "    l->setObjectName(\"a_control_name\");\n"
          "    info.name = TextOf(json, \"a_json_key\");  // another TextOf\n"
          "    l->setText(ui::TextOf(xml.attributes().value(QLatin1String(\"an_attribute\"))));\n"
          "}\n");
    // The look-alikes have no translation in either file, so the passing run below shows that the
    // tool does not count them.
    const QList<QByteArray> used = {"from_layout", "from_tip",      "from_combo",
                                    "from_menu",   "from_constant", "from_call",
                                    "from_nested", "from_assign_a", "from_assign_b"};
    QList<QPair<QByteArray, QByteArray>> full;
    for (const QByteArray& id : used) full.append({id, "<translation>t</translation>"});
    write("lang/en.ts", ts("en", full));
    write("lang/zh_CN.ts", ts("zh_CN", full));
    auto [code, out] = check();
    EXPECT_EQ(code, 0) << out.toStdString();

    // Each identifier dropped from one language in turn fails the check and is named.
    for (qsizetype i = 0; i < used.size(); ++i) {
        QList<QPair<QByteArray, QByteArray>> partial = full;
        partial.removeAt(i);
        // Only zh_CN loses the identifier, and the message names that file by its path within the
        // tree.
        write("lang/zh_CN.ts", ts("zh_CN", partial));
        std::tie(code, out) = check();
        EXPECT_EQ(code, 1) << used[i].constData();
        EXPECT_TRUE(out.contains(
            QStringLiteral("lang/zh_CN.ts: no finished text for \"%1\"").arg(QString::fromLatin1(used[i]))))
            << out.toStdString();
    }

    // Unfinished or empty texts count as missing.
    for (const QByteArray& translation : {QByteArray("<translation type=\"unfinished\">t</translation>"),
                                          QByteArray("<translation></translation>")}) {
        QList<QPair<QByteArray, QByteArray>> partial = full;
        // The first entry, from_layout, gets the bad translation in en only.
        partial[0].second = translation;
        write("lang/en.ts", ts("en", partial));
        // zh_CN is written in full again, because the last round of the loop above left it without
        // from_assign_b.
        write("lang/zh_CN.ts", ts("zh_CN", full));
        std::tie(code, out) = check();
        EXPECT_EQ(code, 1) << translation.constData();
        EXPECT_TRUE(out.contains(QStringLiteral("lang/en.ts: no finished text for \"from_layout\"")))
            << out.toStdString();
    }
}

}  // namespace
}  // namespace r88::ui
