/*
 * Builds Qt file dialogs from a FileFilter, whose description goes through TextOf and whose
 * patterns are a semicolon-separated list; each dialog opens in the Documents folder, or in the
 * home folder when there is none. Saving uses a dialog object so that it can set a default suffix
 * and preselect a cleaned-up suggested name. Message boxes are passed on to CMsgWnd.
 */
#include "ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "ui/msg_wnd.h"
#include "ui/texts.h"

namespace r88::ui {

QString QtNameFilter(const FileFilter& filter) {
    // For example, the patterns "*.txt;*.log" give "<description> (*.txt *.log)"; empty pieces
    // such as a trailing ';' are dropped.
    QStringList patterns = filter.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return QStringLiteral("%1 (%2)").arg(TextOf(filter.description), patterns.join(QLatin1Char(' ')));
}

QString FileDialogFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The Documents location can be empty or not yet exist on disk, so it is checked before use.
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

QString SuggestedFileName(const QString& suggestedName, const FileFilter& filter) {
    QString name = suggestedName.trimmed();
    if (name.isEmpty()) return name;
    // Path separators and control characters become '_', so a suggested name cannot point into
    // another folder.
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) c = QLatin1Char('_');
    // "." and ".." name folders, not files.
    if (name == QLatin1String(".") || name == QLatin1String("..")) name.fill(QLatin1Char('_'));
    const QString suffix = DefaultSuffix(filter);
    // The comparison ignores case: "notes" with "*.txt" becomes "notes.txt", while "Notes.TXT" is
    // left as it is.
    if (!suffix.isEmpty() && !name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        name += QLatin1Char('.') + suffix;
    return name;
}

QString DefaultSuffix(const FileFilter& filter) {
    // Only the first pattern counts: "*.tar.gz" gives "tar.gz", while "*", "*.*" or a pattern with
    // wildcards after the dot give no suffix.
    const QString first = filter.patterns.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*."))) return QString();
    const QString suffix = first.mid(2);
    for (const QChar c : suffix)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[')) return QString();
    return suffix;
}

int CQtDialogs::ShowMessage(QWidget* owner, const QString& title, const QString& text, int dpi,
                            bool textIsIdentifier, int buttons) {
    return CMsgWnd::ShowMessage(owner, title, text, dpi, textIsIdentifier, buttons);
}

std::optional<QString> CQtDialogs::OpenFile(QWidget* owner, const FileFilter& filter) {
    const QString path = QFileDialog::getOpenFileName(owner, QString(), FileDialogFolder(),
                                                      QtNameFilter(filter), nullptr, QFileDialog::ReadOnly);
    // A cancelled dialog returns an empty path, which becomes nullopt.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> CQtDialogs::SaveFile(QWidget* owner, const FileFilter& filter,
                                            const QString& suggestedName) {
    // Not the static helper: it has no default suffix, so "name" would be
    // saved without the extension that the open dialog's filter looks for.
    // With it the dialog adds the suffix before it asks about overwriting,
    // so the question is about the file that is then written.
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QtNameFilter(filter));
    dialog.setDefaultSuffix(DefaultSuffix(filter));
    dialog.setDirectory(FileDialogFolder());
    const QString name = SuggestedFileName(suggestedName, filter);
    if (!name.isEmpty()) dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog can still report no file or an empty one, and both are treated as a
    // cancel.
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return files.first();
}

}  // namespace r88::ui
