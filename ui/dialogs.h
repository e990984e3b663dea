#pragma once
// Message boxes and file dialogs sit behind this interface so that the
// application shows real windows and tests answer with a scripted double.
#include <QString>
#include <optional>

class QWidget;

namespace r88::ui {

struct FileFilter {
    QString description;  // text identifier of the label, "filter_profile_files"
    QString patterns;     // "*.json;"
};

constexpr char kProfileFilterText[] = "filter_profile_files";
constexpr char kMacroFilterText[] = "filter_macro_files";
inline const FileFilter kProfileFilter{QLatin1String(kProfileFilterText), QStringLiteral("*.json;")};
inline const FileFilter kMacroFilter{QLatin1String(kMacroFilterText), QStringLiteral("*.mac;")};

// Buttons of a message box.
enum MessageButtons : int { kConfirmOnly = 0, kConfirmCancel = 1 };

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // 1 when the user confirmed, 0 when they cancelled or closed the box.
    virtual int ShowMessage(QWidget* owner, const QString& title, const QString& text, int dpi,
                            bool textIsIdentifier, int buttons) = 0;
    // The chosen path, or nothing when the user cancelled. Both open in
    // FileDialogFolder(). A save dialog offers suggestedName (what is being
    // saved: the profile's or macro's name), adds DefaultSuffix(filter) to a
    // name typed without an extension and asks before it overwrites the file
    // of that final name.
    virtual std::optional<QString> OpenFile(QWidget* owner, const FileFilter& filter) = 0;
    virtual std::optional<QString> SaveFile(QWidget* owner, const FileFilter& filter,
                                            const QString& suggestedName) = 0;
};

// Real windows: the message window and Qt's file dialogs.
class CQtDialogs : public IDialogs {
public:
    int ShowMessage(QWidget* owner, const QString& title, const QString& text, int dpi, bool textIsIdentifier,
                    int buttons) override;
    std::optional<QString> OpenFile(QWidget* owner, const FileFilter& filter) override;
    std::optional<QString> SaveFile(QWidget* owner, const FileFilter& filter,
                                    const QString& suggestedName) override;
};

// The Qt name filter for a filter in the current language: "Profile files (*.json)".
QString QtNameFilter(const FileFilter& filter);
// Where file dialogs open: the user's documents folder, else the home folder
// (never the folder the program happened to be started from).
QString FileDialogFolder();
// suggestedName made a plain file name with the filter's extension: path
// separators and control characters become "_"; empty stays empty.
QString SuggestedFileName(const QString& suggestedName, const FileFilter& filter);
// The extension a save dialog adds to a name typed without one: that of the
// filter's first pattern, "json" for "*.json;" ("" when it has none).
QString DefaultSuffix(const FileFilter& filter);

}  // namespace r88::ui
