// The list export: the candidates of the list, as the grid shows them, to a text file or a
// workbook the operator names.
#include "ui/score/frmSkorvin_UNIT.hpp"

#include "exam/ExportFileName.hpp"
#include "platform/RegionalDate.hpp"
#include "report/FileNames.hpp"
#include "ui/common/GbkText.hpp"
#include "ui/grid/TDataGrid.hpp"
#include "ui/seams/Dialogs.hpp"
#include "ui/widgets/BusyCursor.hpp"
#include "ui/widgets/WritableFolder.hpp"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace skorvin::ui {

void TfrmSkorvin::btnExportClick()
{
    if (!requireListedOrganisation())
        return;
    // Re-keying is blind: the file would hold the stored scores.
    if (verifying_) {
        ShowInfo(QStringLiteral("复核时不能导出：导出的文件会显示已登的分数。请先按 Ctrl+K 退出复核。"));
        return;
    }
    if (!session_.current())
        return;
    const QString proposed =
        inWritableFolder(toQString(exam::ProposedExportName(session_.organisation(), shortDateToday())));
    // The text type first, no default extension, no question before an existing file is replaced.
    const QString workbookType = QStringLiteral("Excel 工作簿 (*.xlsx)");
    const Dialogs::SaveChoice chosen = Replaceable<Dialogs>::inForce().saveFileOfType(
        ownerWindow(), proposed, QStringLiteral("文本文件 (*.txt);;") + workbookType);
    if (chosen.fileName.isEmpty())
        return;
    const bool workbook = chosen.filter == workbookType;
    const QString xlsx = QStringLiteral(".xlsx");
    // ".txt" always, also after a name that already ends in it; ".xlsx" unless it is there.
    const QString written =
        workbook ? (chosen.fileName.endsWith(xlsx, Qt::CaseInsensitive) ? chosen.fileName : chosen.fileName + xlsx)
                 : chosen.fileName + QStringLiteral(".txt");
    // The name goes down as the file system spells it: through GBK, characters it lacks would become "?".
    const std::filesystem::path fileName = report::fileSystemName(written);
    {
        const BusyCursor busy;
        // The walk leaves the status line as it was; it follows the row the list comes back to.
        const auto rowStatus = qScopeGuard([this] { UpdateRowStatus(); });
        if (workbook)
            session_.exportWorkbook(*DataGrid1, orgTree_, fileName);
        else
            session_.exportList(*DataGrid1, fileName);
    }
    note(QStringLiteral("已导出：%1").arg(QDir::toNativeSeparators(QFileInfo(written).absoluteFilePath())));
}

} // namespace skorvin::ui
