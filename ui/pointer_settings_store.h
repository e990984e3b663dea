#pragma once
// The pointer values the program set, kept in the application's settings
// file beside the key repeat.
#include <QString>

#include "platform/stored_input_settings.h"

namespace r88::ui {

class CPointerSettingsStore : public IPointerStore {
public:
    // The settings file at path (SettingsFilePath() in the application).
    explicit CPointerSettingsStore(QString path) : path_(std::move(path)) {}

    StoredPointer Load() const override;
    void Save(const StoredPointer& values) override;

private:
    QString path_;
};

}  // namespace r88::ui
