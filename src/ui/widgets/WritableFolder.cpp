#include "ui/widgets/WritableFolder.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace skorvin::ui {

namespace {

// Only making a file tells: a folder's permission bits say nothing of Windows' access lists.
bool takesFiles(const QDir& folder)
{
    QTemporaryFile probe(folder.filePath(QStringLiteral("skorvin-XXXXXX.tmp")));
    return probe.open();
}

} // namespace

QString inWritableFolder(const QString& name)
{
    if (QFileInfo(name).fileName() != name || takesFiles(QDir::current()))
        return name;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return name.isEmpty() ? documents : QDir(documents).filePath(name);
}

} // namespace skorvin::ui
