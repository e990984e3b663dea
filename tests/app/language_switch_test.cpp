// Switching the language at run time: every text the user sees afterwards is
// in the new language, on the main window, on a device page with its lists
// built from tables, in the tray menu and in the message window.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QXmlStreamReader>

#include "keyboard/qt/orvane_keyboard_device.h"
#include "sim/emulated_devices.h"
#include "tests/app/emulated_window_test.h"
#include "tests/ui/wait.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/dialogs.h"
#include "ui/find_control.h"
#include "ui/msg_wnd.h"

namespace r88 {
namespace {

// id → text of one language file of the source tree.
QHash<QString, QString> ReadTs(const char* language) {
    QHash<QString, QString> texts;
    QFile f(test::SourceDir() + QStringLiteral("/lang/") + QString::fromLatin1(language) +
            QStringLiteral(".ts"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << language;
    QXmlStreamReader xml(&f);
    QString id;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("message"))
            id = xml.attributes().value(QLatin1String("id")).toString();
        if (xml.name() == QLatin1String("translation")) texts.insert(id, xml.readElementText());
    }
    return texts;
}

class LanguageSwitchTest : public test::EmulatedWindowTest {
protected:
    void SetUp() override {
        test::EmulatedWindowTest::SetUp();
        wnd_->SetLanguage(0);
        // Texts that exist only in English: one of them on screen is a text
        // left behind by the switch.
        const QHash<QString, QString> zh = ReadTs("zh_CN");
        const QSet<QString> chinese(zh.cbegin(), zh.cend());
        const QHash<QString, QString> en = ReadTs("en");
        for (auto it = en.cbegin(); it != en.cend(); ++it)
            if (!chinese.contains(it.value()) && it.value().size() > 1) englishOnly_.insert(it.value());
        chinese_ = zh;
    }
    void TearDown() override {
        wnd_->SetLanguage(0);
        test::EmulatedWindowTest::TearDown();
    }

    // Every visible text below root: an identifier shows its Chinese text,
    // and no text is one that only English has.
    void ExpectChinese(QWidget* root, const char* where) {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        int checked = 0;
        for (QWidget* w : widgets) {
            if (w != root && !w->isVisibleTo(root)) continue;
            // The keys of the device picture carry the legends printed on the
            // device ("Esc", "Enter"), the same in every language.
            if (qobject_cast<ui::CDeviceKeyButtonUI*>(w) != nullptr) continue;
            QStringList shown;
            if (auto* label = qobject_cast<QLabel*>(w)) shown << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(w)) shown << button->text();
            if (auto* group = qobject_cast<QGroupBox*>(w)) shown << group->title();
            if (auto* combo = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
            shown << w->toolTip();
            if (w->isWindow()) shown << w->windowTitle();
            const QString id = w->property("textId").toString();
            if (!id.isEmpty() && chinese_.contains(id)) {
                EXPECT_TRUE(shown.contains(chinese_.value(id)))
                    << where << ": " << w->objectName().toStdString() << " shows "
                    << shown.join('|').toStdString();
                ++checked;
            }
            for (const QString& text : shown) {
                if (englishOnly_.contains(text)) {
                    ADD_FAILURE() << where << ": " << w->objectName().toStdString() << " still shows \""
                                  << text.toStdString() << "\"";
                }
                if (!text.isEmpty()) ++checked;
            }
        }
        EXPECT_GT(checked, 0) << where;
    }

    QHash<QString, QString> chinese_;
    QSet<QString> englishOnly_;
};

TEST_F(LanguageSwitchTest, AfterSwitchingToChineseEveryVisibleTextIsChinese) {
    auto board = sim::MakeEmulatedKeyboard();
    bus_->Plug(board);
    ASSERT_TRUE(test::WaitUntil(
        [&] { return Item(kKeyboardRow).TimerActive(CDeviceOptionUI::kTimerLightFrame); }, 5000));

    // As the settings window's language list does it.
    wnd_->HandleMessage(kMsgLanguageChanged, 1, 0);
    ASSERT_EQ(wnd_->Language(), 1);
    // Panels that keep lists hear of the change through Qt's posted event.
    QCoreApplication::processEvents();

    ExpectChinese(wnd_.get(), "main window");
    ExpectChinese(&Device(kKeyboardRow), "keyboard page");
    if (QMenu* tray = wnd_->TrayMenu()) {
        for (QAction* action : tray->actions())
            if (!action->isSeparator()) {
                EXPECT_FALSE(englishOnly_.contains(action->text())) << "tray menu";
            }
    }

    ui::CMsgWnd box(wnd_.get());
    box.Build();
    box.Setup(QString(), QStringLiteral("message_text_5"), 96, true, ui::kConfirmCancel);
    ExpectChinese(&box, "message window");
}

TEST_F(LanguageSwitchTest, ControlsWhoseMeaningIsNotObviousExplainThemselves) {
    struct Case {
        int row;
        const char* control;
        const char* tipId;
    };
    const Case cases[] = {
        {kKeyboardRow, "wflag_option", "keyboard_system_wflag_tip"},
        {kKeyboardRow, "6flag_option", "keyboard_system_6flag_tip"},
        // Why "Sync all devices" comes and goes with the effect and the devices.
        {kKeyboardRow, "deng_same_mode", "light_same_mode_tip"},
        {kPadRow, "deng_same_mode", "light_same_mode_tip"},
    };
    const QHash<QString, QString> english = ReadTs("en");
    for (const int language : {0, 1}) {
        wnd_->SetLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.control);
            QWidget* w = ui::FindControl(&Device(c.row), QString::fromLatin1(c.control));
            ASSERT_NE(w, nullptr);
            const QString id = QString::fromLatin1(c.tipId);
            EXPECT_EQ(w->toolTip(), (language == 0 ? english : chinese_).value(id));
            EXPECT_GT(w->toolTip().size(), 20);  // a sentence, not a label again
        }
    }
}

}  // namespace
}  // namespace r88
