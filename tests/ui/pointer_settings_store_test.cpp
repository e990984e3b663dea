// The pointer values kept in the application's settings file.
#include "ui/pointer_settings_store.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "ui/key_repeat_store.h"

namespace r88::ui {
namespace {

TEST(PointerSettingsStoreTest, KeepsWhatWasSetBesideTheKeyRepeatAndIgnoresGarbage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // The key repeat values go into the same file first, to show that pointer saves leave them
    // alone.
    CKeyRepeatSettingsStore repeat(path);
    repeat.Save(StoredKeyRepeat{23, 3});

    CPointerSettingsStore store(path);
    EXPECT_EQ(store.Load(), StoredPointer{});
    store.Save(StoredPointer{20, kWheelScrollsPage, 300, 0});
    // A new store on the same path reads the values back, so they went through the file.
    EXPECT_EQ(CPointerSettingsStore(path).Load(), (StoredPointer{20, kWheelScrollsPage, 300, 0}));
    store.Save(StoredPointer{5, std::nullopt, std::nullopt, 1});
    EXPECT_EQ(store.Load(), (StoredPointer{5, std::nullopt, std::nullopt, 1}));
    EXPECT_EQ(repeat.Load(), (StoredKeyRepeat{23, 3}));

    {
        // The block is scoped so that QSettings writes the edits to the file when destroyed,
        // before the next Load.
        QSettings edited(path, QSettings::IniFormat);
        edited.setValue(QStringLiteral("Pointer/Speed"), QStringLiteral("fast"));
        edited.setValue(QStringLiteral("Pointer/WheelLines"), QStringLiteral("-3"));
        edited.setValue(QStringLiteral("Pointer/DoubleClickTime"), QStringLiteral("99999999999"));
        edited.setValue(QStringLiteral("Pointer/Precision"), QStringLiteral("2"));
    }
    // Each of the four hand-edited values is refused, and every field is back to its default.
    EXPECT_EQ(store.Load(), StoredPointer{});
}

}  // namespace
}  // namespace r88::ui
