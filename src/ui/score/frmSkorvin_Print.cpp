// The print action: the listed candidates printed through the report template that lies
// in the folder "报表" beside the host program, previewed before anything is printed.
#include "ui/score/frmSkorvin_UNIT.hpp"

#include "ui/grid/TDataGrid.hpp"
#include "ui/score/ScoreSheet.hpp"
#include "ui/seams/Dialogs.hpp"

#include <QScopeGuard>

namespace skorvin::ui {

void TfrmSkorvin::SpeedButton2Click()
{
    if (!requireListedOrganisation())
        return;
    // Re-keying is blind: a sheet with the stored scores on it would show them.
    if (verifying_) {
        ShowInfo(QStringLiteral("复核时不能打印：登分表会显示已登的分数。请先按 Ctrl+K 退出复核。"));
        return;
    }
    // The walk leaves the status line as it was; it follows the row the list comes back to.
    const auto rowStatus = qScopeGuard([this] { UpdateRowStatus(); });
    session_.printList(*DataGrid1,
                       [this](const exam::SheetFeed& feed) { sheet_->print(feed, files_.reportTemplate, this); });
}

} // namespace skorvin::ui
