// The real file dialogs of profile import and export, answered by a script
// that plays the user (offscreen, Qt's own dialog).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "tests/ui/qt_printers.h"
#include "tests/ui/ui_fixture.h"
#include "ui/dialogs.h"
#include "ui/texts.h"

namespace r88 {
namespace {

struct SaveAnswer {
    std::optional<QString> path;
    bool askedToReplace = false;
};

// Opens the export dialog, types name in folder and confirms; a question
// about replacing a file is answered with reply, and when the dialog is still
// open after that, it is cancelled.
SaveAnswer Export(const QString& folder, const QString& name, QMessageBox::StandardButton reply) {
    SaveAnswer answer;
    // The question is a modal box inside the dialog's accept(); a timer of its
    // own answers it while the first one waits in accept().
    QTimer questions;
    QObject::connect(&questions, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer.askedToReplace = true;
            if (QAbstractButton* button = box->button(reply)) button->click();
        }
    });
    QTimer user;
    int waited = 0;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        if (++waited > 250) {  // never got to type: give up rather than hang
            dialog->reject();
            return;
        }
        // The user types the name into the name box, which has the focus,
        // and presses Enter.
        dialog->setDirectory(folder);
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (edit == nullptr) return;
        user.stop();
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        if (dialog->isVisible()) dialog->reject();
    });
    questions.start(10);
    user.start(20);
    answer.path = ui::CQtDialogs().SaveFile(nullptr, ui::kProfileFilter, QString());
    return answer;
}

TEST(ProfileFileDialogs, ANameTypedWithoutExtensionIsExportedAsJson) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(ui::DefaultSuffix(ui::kProfileFilter), QStringLiteral("json"));
    EXPECT_EQ(ui::DefaultSuffix(ui::FileFilter{QStringLiteral("All"), QStringLiteral("*")}), QString());

    const QString final = dir.filePath(QStringLiteral("mine.json"));
    SaveAnswer a = Export(dir.path(), QStringLiteral("mine"), QMessageBox::Yes);
    ASSERT_TRUE(a.path.has_value());
    EXPECT_EQ(*a.path, final);
    EXPECT_FALSE(a.askedToReplace);

    // Once mine.json exists, typing "mine" again asks about mine.json.
    QFile existing(final);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    a = Export(dir.path(), QStringLiteral("mine"), QMessageBox::No);
    EXPECT_TRUE(a.askedToReplace);
    EXPECT_FALSE(a.path.has_value());
    a = Export(dir.path(), QStringLiteral("mine"), QMessageBox::Yes);
    EXPECT_TRUE(a.askedToReplace);
    EXPECT_EQ(a.path, std::optional<QString>(final));

    // A name with its own extension keeps it.
    a = Export(dir.path(), QStringLiteral("other.json"), QMessageBox::Yes);
    EXPECT_EQ(a.path, std::optional<QString>(dir.filePath(QStringLiteral("other.json"))));

    // The import dialog's filter finds the exported name, letter case and all.
    bool found = false;
    for (const QString& pattern : ui::kProfileFilter.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        found = found || QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive)
                             .match(QStringLiteral("mine.json"))
                             .hasMatch();
    EXPECT_TRUE(found);
}

QString QmPath(const char* lang) {
    return test::BinaryDir() + QStringLiteral("/share/vantiro-r88/lang/") + QString::fromLatin1(lang) +
           QStringLiteral(".qm");
}

// Sets an environment variable for the scope and gives the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

TEST(ProfileFileDialogs, FilterLabelsAreTranslatedAndNameEachPatternOnce) {
    struct Case {
        const char* lang;
        const ui::FileFilter* filter;
        const char* label;
    };
    const Case cases[] = {
        {"en", &ui::kProfileFilter, "Profile files (*.json)"},
        {"en", &ui::kMacroFilter, "Macro files (*.mac)"},
        {"zh_CN", &ui::kProfileFilter, "配置文件 (*.json)"},
        {"zh_CN", &ui::kMacroFilter, "宏文件 (*.mac)"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ui::CLanguage::Instance().Load(QmPath(c.lang)));
        EXPECT_EQ(ui::QtNameFilter(*c.filter), QString::fromUtf8(c.label)) << c.lang;
    }
    ui::CLanguage::Instance().Load(QString());
}

TEST(ProfileFileDialogs, SuggestedNamesBecomePlainFileNamesWithTheExtension) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Profile 1", "Profile 1.json"},
        {"  FPS  ", "FPS.json"},     // blanks round the name are not part of it
        {"mine.JSON", "mine.JSON"},  // its own extension, any letter case
        {"a/b\\c", "a_b_c.json"},    // never a path into another folder
        {"..", "__.json"},
        {"游戏", "游戏.json"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::SuggestedFileName(QString::fromUtf8(c.name), ui::kProfileFilter),
                  QString::fromUtf8(c.file))
            << c.name;
}

TEST(ProfileFileDialogs, DialogsOpenInTheDocumentsFolderElseHome) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ScopedEnv homeEnv("HOME", home.path());
    const ScopedEnv configEnv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")));
    // Started from another folder (as from a menu: the root): that folder is not offered.
    EXPECT_EQ(ui::FileDialogFolder(), QDir(home.path()).absolutePath());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    const QString documents = QDir(home.filePath(QStringLiteral("Documents"))).absolutePath();
    EXPECT_EQ(ui::FileDialogFolder(), documents);

    // The real save dialog opens there, with the profile's name in its name box.
    QString shownFolder;
    QString shownName;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (edit == nullptr) return;
        user.stop();
        shownFolder = dialog->directory().absolutePath();
        shownName = edit->text();
        dialog->reject();
    });
    user.start(20);
    EXPECT_FALSE(
        ui::CQtDialogs().SaveFile(nullptr, ui::kProfileFilter, QStringLiteral("FPS night")).has_value());
    EXPECT_EQ(shownFolder, documents);
    EXPECT_EQ(shownName, QStringLiteral("FPS night.json"));
}

}  // namespace
}  // namespace r88
