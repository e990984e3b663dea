// The key repeat values kept in the application's settings file.
#include "ui/key_repeat_store.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace r88::ui {
namespace {

// The other key is written first so the test can later check that saving key repeat values leaves
// it in place.
TEST(KeyRepeatStoreTest, KeepsWhatWasSetBesideTheOtherSettingsAndIgnoresGarbage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("2052"));
    }
    CKeyRepeatSettingsStore store(path);
    EXPECT_EQ(store.Load(), StoredKeyRepeat{});
    store.Save(StoredKeyRepeat{23, 3});
    EXPECT_EQ(CKeyRepeatSettingsStore(path).Load(), (StoredKeyRepeat{23, 3}));
    // An empty second value round-trips as empty rather than as zero or the previous 3.
    store.Save(StoredKeyRepeat{5, std::nullopt});
    EXPECT_EQ(store.Load(), (StoredKeyRepeat{5, std::nullopt}));

    {
        QSettings edited(path, QSettings::IniFormat);
        EXPECT_EQ(edited.value(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("2052"));
        edited.setValue(QStringLiteral("KeyRepeat/Repeat"), QStringLiteral("fast"));
        // A non-numeric repeat and a delay of 70000 are written by hand behind the store's back.
        edited.setValue(QStringLiteral("KeyRepeat/RepeatDelay"), QStringLiteral("70000"));
    }
    // With either value unusable, Load falls back to the whole default rather than keeping the
    // good part.
    EXPECT_EQ(store.Load(), StoredKeyRepeat{});
}

}  // namespace
}  // namespace r88::ui
