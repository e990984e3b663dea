#pragma once
// The key repeat values the program set, kept in the application's settings
// file beside the language.
#include <QString>

#include "platform/stored_input_settings.h"

namespace r88::ui {

class CKeyRepeatSettingsStore : public IKeyRepeatStore {
public:
    // The settings file at path (SettingsFilePath() in the application).
    explicit CKeyRepeatSettingsStore(QString path) : path_(std::move(path)) {}

    StoredKeyRepeat Load() const override;
    void Save(const StoredKeyRepeat& values) override;

private:
    QString path_;
};

}  // namespace r88::ui
