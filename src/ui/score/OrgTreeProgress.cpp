#include "ui/score/OrgTreeProgress.hpp"

#include "exam/TreeCounts.hpp"

#include <QPalette>
#include <QWidget>

namespace skorvin::ui {

OrgTreeProgress::OrgTreeProgress(const exam::TreeCounts& counts, QWidget* view)
    : QIdentityProxyModel(view), counts_(&counts), view_(view)
{
    // Other nodes, or the same nodes in other places: nothing is known to be shown.
    const auto forget = [this] { shown_.clear(); };
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    connect(this, &QAbstractItemModel::rowsInserted, this, forget);
    connect(this, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(this, &QAbstractItemModel::rowsMoved, this, forget);
    connect(this, &QAbstractItemModel::layoutChanged, this, forget);
}

QVariant OrgTreeProgress::data(const QModelIndex& index, int role) const
{
    const QVariant plain = QIdentityProxyModel::data(index, role);
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole)
        return plain;
    const QVariant node = QIdentityProxyModel::data(index, kNodeRole);
    const auto count = node.isValid() ? counts_->count(node.toInt()) : std::nullopt;
    if (!count)
        return plain;
    if (role == Qt::DisplayRole)
        return QStringLiteral("%1 (%2/%3)").arg(plain.toString()).arg(count->done).arg(count->total);
    return count->complete() ? QVariant(view_->palette().color(QPalette::PlaceholderText)) : plain;
}

void OrgTreeProgress::countsChanged()
{
    // The rows are found once per arrangement of the tree; then the counts are compared node by
    // node, in the order the view shows them, without asking the model for every row again.
    if (shown_.empty())
        place(QModelIndex());
    // A save changes the counts of four nodes; telling the view of the others would have it
    // draw every row in sight again. Rows changed side by side go as one range.
    QModelIndex first;
    QModelIndex last;
    for (std::size_t node = 0; node < shown_.size(); ++node) {
        Shown& shown = shown_[node];
        if (!shown.place.isValid() || !shownAgain(shown, static_cast<int>(node)))
            continue;
        if (last.isValid() && shown.place.row() == last.row() + 1 && shown.place.parent() == last.parent()) {
            last = shown.place;
            continue;
        }
        if (last.isValid())
            announceRows(first, last);
        first = last = shown.place;
    }
    if (last.isValid())
        announceRows(first, last);
}

void OrgTreeProgress::setCounts(const exam::TreeCounts& counts)
{
    counts_ = &counts;
    countsChanged();
}

void OrgTreeProgress::place(const QModelIndex& parent)
{
    for (int row = 0; row < rowCount(parent); ++row) {
        const QModelIndex at = index(row, 0, parent);
        if (const QVariant node = QIdentityProxyModel::data(at, kNodeRole); node.isValid()) {
            const auto held = static_cast<std::size_t>(node.toInt());
            if (held >= shown_.size())
                shown_.resize(held + 1);
            shown_[held].place = at;
        }
        place(at);
    }
}

bool OrgTreeProgress::shownAgain(Shown& shown, int node)
{
    std::optional<exam::NodeCount> count = counts_->count(node);
    if (shown.count && *shown.count == count)
        return false;
    shown.count = count;
    return true;
}

void OrgTreeProgress::announceRows(const QModelIndex& first, const QModelIndex& last)
{
    emit dataChanged(first, last, {Qt::DisplayRole, Qt::ForegroundRole});
}

} // namespace skorvin::ui
