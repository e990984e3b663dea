// Build check: every text identifier the layouts and the code use has a
// finished text in every language file we ship.
//
//   text_id_check <source folder>
//
// Identifiers come from
//   - layouts (skin/**/*.ui): the "textId" and "toolTipId" properties and the
//     item texts of combo boxes; menu layouts (skin/**/*.xml): the "text"
//     attribute of menus and menu items;
//   - code: string literals handed to the lookup calls (TextOf, SetTextId,
//     ResolveTextId, DisplayText, SetIdOrText, ShowMessage), assigned to a
//     text-id variable (…textId = , …nameId = ) or held by a constant whose
//     name says it is a text (kSomethingText, kSomethingTextId, kTextSomething).
// Languages are lang/*.ts. An identifier without a translation, or with an
// empty or unfinished one, fails the check (exit status 1) with one line per
// language and identifier.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

// Where an identifier is used: the first file that uses it.
using Uses = QMap<QString, QString>;

void Use(Uses& uses, const QString& id, const QString& where) {
    if (!id.isEmpty() && !uses.contains(id)) uses.insert(id, where);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ScanUiLayout(const QString& path, const QString& shown, Uses& uses) {
    const QByteArray data = ReadAll(path);
    QXmlStreamReader xml(data);
    QStringList widgets;  // classes of the open widgets, innermost last
    bool comboItem = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("widget") && !widgets.isEmpty()) widgets.removeLast();
            if (xml.name() == QLatin1String("item")) comboItem = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("widget")) {
            widgets << xml.attributes().value(QLatin1String("class")).toString();
        } else if (xml.name() == QLatin1String("item")) {
            comboItem = !widgets.isEmpty() && widgets.last() == QLatin1String("QComboBox");
        } else if (xml.name() == QLatin1String("property")) {
            const auto name = xml.attributes().value(QLatin1String("name"));
            if (name == QLatin1String("textId") || name == QLatin1String("toolTipId") ||
                (comboItem && name == QLatin1String("text"))) {
                if (xml.readNextStartElement()) Use(uses, xml.readElementText().trimmed(), shown);
            }
        }
    }
}

void ScanMenuLayout(const QString& path, const QString& shown, Uses& uses) {
    const QByteArray data = ReadAll(path);
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("Menu") || xml.name() == QLatin1String("MenuElement"))
            Use(uses, xml.attributes().value(QLatin1String("text")).toString(), shown);
    }
}

// The code with comments blanked and every string literal replaced by "@n",
// n indexing `literals`; parentheses inside literals no longer count.
QString Tokenise(const QString& src, QStringList& literals) {
    QString out;
    out.reserve(src.size());
    const qsizetype n = src.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = src[i];
        if (c == QLatin1Char('/') && i + 1 < n && src[i + 1] == QLatin1Char('/')) {
            while (i < n && src[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && src[i + 1] == QLatin1Char('*')) {
            const qsizetype end = src.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('\'')) {
            out += c;
            ++i;
            while (i < n && src[i] != QLatin1Char('\'')) {
                if (src[i] == QLatin1Char('\\')) ++i;
                ++i;
            }
            out += QLatin1Char('\'');
            ++i;
        } else if (c == QLatin1Char('R') && i + 1 < n && src[i + 1] == QLatin1Char('"')) {
            // Raw string: R"delim( ... )delim"
            const qsizetype open = src.indexOf(QLatin1Char('('), i + 2);
            if (open < 0) break;
            const QString close = QLatin1Char(')') + src.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const qsizetype end = src.indexOf(close, open + 1);
            literals << src.mid(open + 1, (end < 0 ? n : end) - open - 1);
            out += QStringLiteral("\"@%1\"").arg(literals.size() - 1);
            i = end < 0 ? n : end + close.size();
        } else if (c == QLatin1Char('"')) {
            QString text;
            ++i;
            while (i < n && src[i] != QLatin1Char('"')) {
                if (src[i] == QLatin1Char('\\') && i + 1 < n) {
                    text += src[i + 1];
                    i += 2;
                    continue;
                }
                text += src[i++];
            }
            ++i;
            literals << text;
            out += QStringLiteral("\"@%1\"").arg(literals.size() - 1);
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

void UseLiteralsIn(const QString& code, const QStringList& literals, const QString& shown, Uses& uses) {
    static const QRegularExpression ref(QStringLiteral("\"@(\\d+)\""));
    auto it = ref.globalMatch(code);
    while (it.hasNext()) Use(uses, literals.value(it.next().captured(1).toInt()), shown);
}

void ScanCode(const QString& path, const QString& shown, Uses& uses) {
    QStringList literals;
    const QString code = Tokenise(QString::fromUtf8(ReadAll(path)), literals);

    // Lookup calls: the literals among the arguments, as they stand or in a
    // string wrapper; literals handed to other calls inside them (attribute
    // names, keys) are not identifiers. TextOf takes one argument: a TextOf
    // with more is another function of that name.
    static const QRegularExpression call(
        QStringLiteral("\\b(TextOf|SetTextId|ResolveTextId|DisplayText|SetIdOrText|ShowMessage)\\s*\\("));
    static const QRegularExpression wrapper(
        QStringLiteral("^(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8|QString)$"));
    static const QRegularExpression callee(QStringLiteral("([\\w:]+)\\s*$"));
    static const QRegularExpression ref(QStringLiteral("\"@(\\d+)\""));
    auto calls = call.globalMatch(code);
    while (calls.hasNext()) {
        const auto m = calls.next();
        const bool oneArgument = m.captured(1) == QLatin1String("TextOf") ||
                                 m.captured(1) == QLatin1String("ResolveTextId") ||
                                 m.captured(1) == QLatin1String("DisplayText");
        QStringList found;
        QStringList open;  // the calls opened inside the arguments
        bool extraArgument = false;
        for (qsizetype i = m.capturedEnd(); i < code.size(); ++i) {
            const QChar c = code[i];
            if (c == QLatin1Char('(')) {
                open
                    << callee.match(code.mid(qMax<qsizetype>(0, i - 80), qMin<qsizetype>(i, 80))).captured(1);
            } else if (c == QLatin1Char(')')) {
                if (open.isEmpty()) break;
                open.removeLast();
            } else if (c == QLatin1Char(',') && open.isEmpty()) {
                extraArgument = true;
            } else if (c == QLatin1Char('"')) {
                const auto lit = ref.match(code, i, QRegularExpression::NormalMatch,
                                           QRegularExpression::AnchorAtOffsetMatchOption);
                if (!lit.hasMatch()) continue;
                if (open.isEmpty() || (open.size() == 1 && wrapper.match(open.first()).hasMatch()))
                    found << literals.value(lit.captured(1).toInt());
                i += lit.capturedLength() - 1;
            }
        }
        if (oneArgument && extraArgument) continue;
        for (const QString& id : found) Use(uses, id, shown);
    }

    // Assignments to a text-id variable.
    static const QRegularExpression assign(
        QStringLiteral("\\b\\w*(?:textId|TextId|nameId)\\s*=(?!=)([^;]*);"));
    auto assigns = assign.globalMatch(code);
    while (assigns.hasNext()) UseLiteralsIn(assigns.next().captured(1), literals, shown, uses);

    // Constants named as texts.
    static const QRegularExpression constant(
        QStringLiteral("\\b(k\\w+)\\s*(?:\\[\\s*\\])?\\s*=\\s*\"@(\\d+)\""));
    static const QRegularExpression textName(
        QStringLiteral("^(?:k[A-Z]\\w*?(?:Text|TextId)|kText(?!Id$|Style$)[A-Z]\\w*)$"));
    auto constants = constant.globalMatch(code);
    while (constants.hasNext()) {
        const auto m = constants.next();
        if (textName.match(m.captured(1)).hasMatch()) Use(uses, literals.value(m.captured(2).toInt()), shown);
    }
}

// Folders that hold no product code with texts.
bool SkippedFolder(const QString& name) {
    static const QSet<QString> skipped = {
        QStringLiteral("tests"), QStringLiteral("sim"),  QStringLiteral("bench"),   QStringLiteral("lang"),
        QStringLiteral("skin"),  QStringLiteral("data"), QStringLiteral("scripts"), QStringLiteral("cmake")};
    return skipped.contains(name) || name.startsWith(QLatin1Char('.')) ||
           name.startsWith(QLatin1String("build"));
}

Uses CollectUses(const QDir& root) {
    Uses uses;
    QDirIterator layouts(root.filePath(QStringLiteral("skin")),
                         {QStringLiteral("*.ui"), QStringLiteral("*.xml")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (layouts.hasNext()) {
        const QString path = layouts.next();
        const QString shown = root.relativeFilePath(path);
        if (path.endsWith(QLatin1String(".ui")))
            ScanUiLayout(path, shown, uses);
        else
            ScanMenuLayout(path, shown, uses);
    }
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        if (SkippedFolder(folder)) continue;
        QDirIterator code(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                          QDir::Files, QDirIterator::Subdirectories);
        while (code.hasNext()) {
            const QString path = code.next();
            ScanCode(path, root.relativeFilePath(path), uses);
        }
    }
    return uses;
}

// Identifiers with a finished, non-empty text.
QSet<QString> FinishedIds(const QString& tsPath, QString& error) {
    QSet<QString> ids;
    const QByteArray data = ReadAll(tsPath);
    QXmlStreamReader xml(data);
    QString id;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("message"))
            id = xml.attributes().value(QLatin1String("id")).toString();
        if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (type.isEmpty() && !text.isEmpty()) ids.insert(id);
        }
    }
    if (xml.hasError() || data.isEmpty())
        error = xml.hasError() ? xml.errorString() : QStringLiteral("cannot be read");
    return ids;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: text_id_check <source folder>\n";
        return 2;
    }
    const QDir root(args[1]);
    const QStringList languages =
        QDir(root.filePath(QStringLiteral("lang"))).entryList({QStringLiteral("*.ts")});
    if (languages.isEmpty()) {
        err << "text_id_check: no language files in " << root.filePath(QStringLiteral("lang")) << "\n";
        return 1;
    }
    const Uses uses = CollectUses(root);
    int faults = 0;
    for (const QString& ts : languages) {
        QString error;
        const QSet<QString> finished = FinishedIds(root.filePath(QStringLiteral("lang/") + ts), error);
        if (!error.isEmpty()) {
            err << "lang/" << ts << ": " << error << "\n";
            ++faults;
            continue;
        }
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            if (finished.contains(it.key())) continue;
            err << "lang/" << ts << ": no finished text for \"" << it.key() << "\" (used in " << it.value()
                << ")\n";
            ++faults;
        }
    }
    return faults == 0 ? 0 : 1;
}
