/*
 * Walks a folder tree and records a SHA-256 per file, keyed by its path relative to the root, then
 * turns two such maps into one line per removed, changed or added file. HashFolder is run before
 * and after a run, and CompareHashes takes both results.
 */
#include "bench/soak/data_folder_hashes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace r88::bench {

FolderHashes HashFolder(const std::string& folder) {
    FolderHashes hashes;
    const QDir root(QString::fromStdString(folder));
    // Hidden files are included and subfolders are walked, but folders are not entries themselves,
    // so an empty folder leaves no trace.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // A file that cannot be read counts as changed against one that can.
        const bool read = file.open(QIODevice::ReadOnly) && hash.addData(&file);
        hashes[root.relativeFilePath(path).toStdString()] =
            read ? hash.result().toHex().toStdString() : std::string("unreadable");
    }
    return hashes;
}

std::vector<std::string> CompareHashes(const FolderHashes& before, const FolderHashes& after) {
    std::vector<std::string> changes;
    for (const auto& [path, hash] : before) {
        const auto it = after.find(path);
        if (it == after.end())
            changes.push_back("removed: " + path);
        else if (it->second != hash)
            changes.push_back("changed: " + path);
    }
    for (const auto& [path, hash] : after)
        if (!before.contains(path)) changes.push_back("added: " + path);
    return changes;
}

}  // namespace r88::bench
