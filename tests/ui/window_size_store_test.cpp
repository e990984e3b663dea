// The main window's size kept in the application's settings file.
#include "ui/window_size_store.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace r88::ui {
namespace {

// Only a well-formed width and height count as a stored size, and saving it must leave the other
// keys in the same file untouched.
TEST(WindowSizeStoreTest, KeepsTheSizeBesideTheOtherSettingsAndIgnoresWhatIsNotASize) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        // The inner scope destroys this QSettings, which writes LANGUAGE to the file before the
        // store opens the same path.
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("2052"));
    }
    CWindowSizeStore store(path);
    // A file that holds no window size yet gives no value rather than a default size.
    EXPECT_FALSE(store.Load().has_value());
    store.Save({QSize(1500, 900), true});
    // A second store on the same path shows that the values reached the file, not just the first
    // store's memory.
    auto loaded = CWindowSizeStore(path).Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size, QSize(1500, 900));
    EXPECT_TRUE(loaded->maximised);
    store.Save({QSize(1280, 720), false});
    loaded = store.Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size, QSize(1280, 720));
    EXPECT_FALSE(loaded->maximised);
    {
        const QSettings kept(path, QSettings::IniFormat);
        EXPECT_EQ(kept.value(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("2052"));
    }

    struct Case {
        const char* width;
        const char* height;
    };
    // Each pair is one width and height the store must reject: not a number, zero, negative, a
    // huge height, or empty.
    for (const Case& c : {Case{"wide", "720"}, Case{"0", "720"}, Case{"-1280", "720"}, Case{"1280", "99999999"},
                          Case{"1280", ""}}) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        {
            QSettings edited(path, QSettings::IniFormat);
            edited.setValue(QStringLiteral("MainWindow/Width"), QString::fromLatin1(c.width));
            edited.setValue(QStringLiteral("MainWindow/Height"), QString::fromLatin1(c.height));
        }
        // Every rejected pair must make Load report nothing.
        EXPECT_FALSE(store.Load().has_value());
    }
}

}  // namespace
}  // namespace r88::ui
