/*
 * Asks the user for a file to save a report to and returns its path, or an empty string when the
 * dialog is cancelled. The proposed name comes from the report title, made safe for a file name
 * and given its extension, and it is placed in the folder chosen last time. That folder is kept in
 * QSettings from one call to the next. The loop ends only when the chosen file does not exist yet,
 * when the user agrees to replace it, or when the dialog is cancelled.
 */
#include "ui/preview/ReportFileDialog.hpp"

#include "exam/ExportFileName.hpp"
#include "ui/common/GbkText.hpp"
#include "ui/seams/Dialogs.hpp"
#include "ui/widgets/WritableFolder.hpp"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace skorvin::ui {

namespace {

const QString kStoreOrganisation = QStringLiteral("Skorvin");
const QString kStoreApplication = QStringLiteral("ReportFiles");
const QString kFolderKey = QStringLiteral("folder");

} // namespace

QString chooseReportFile(QWidget* owner, const QString& title, const QString& filter,
                         const std::function<QString(const QString&)>& withExtension)
{
    const QString folder = QSettings(kStoreOrganisation, kStoreApplication).value(kFolderKey).toString();
    const QString name = title.isEmpty() ? QString() : withExtension(toQString(exam::FileNameSafe(toGbk(title))));
    QString proposed = inWritableFolder(name);
    // A folder stored by an earlier call takes the place of the one inWritableFolder proposed;
    // with no title, only the folder is proposed.
    if (!folder.isEmpty())
        proposed = name.isEmpty() ? folder : QDir(folder).filePath(name);
    for (;;) {
        const QString chosen = Replaceable<Dialogs>::inForce().saveFileName(owner, proposed, filter);
        if (chosen.isEmpty())
            return {};
        const QString file = withExtension(chosen);
        // The folder is stored before the replace question, so it is kept even if the user
        // declines to replace the file.
        QSettings(kStoreOrganisation, kStoreApplication).setValue(kFolderKey, QFileInfo(file).absolutePath());
        if (!QFileInfo::exists(file) ||
            Replaceable<Dialogs>::inForce().ask(
                owner, QStringLiteral("确认"),
                QStringLiteral("%1 已存在。\n要替换它吗？").arg(QFileInfo(file).fileName()), false))
            return file;
        // After a refused replacement, the dialog opens again on that same file, so the user can
        // change its name.
        proposed = file;
    }
}

} // namespace skorvin::ui
