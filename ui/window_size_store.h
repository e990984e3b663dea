#pragma once
// The main window's size and whether it was maximised, kept in the user's
// settings file beside the language, so the window comes back as it was left.
#include <QSize>
#include <QString>
#include <optional>

namespace r88::ui {

struct StoredWindowSize {
    QSize size;
    bool maximised = false;
};

class CWindowSizeStore {
public:
    // The settings file at path (SettingsFilePath() in the application).
    explicit CWindowSizeStore(QString path) : path_(std::move(path)) {}

    // Nothing when no size is stored or the stored one is not a sane size.
    std::optional<StoredWindowSize> Load() const;
    void Save(const StoredWindowSize& value);

private:
    QString path_;
};

}  // namespace r88::ui
