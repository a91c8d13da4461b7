#include "ui/score/OrgTreeView.hpp"

#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <limits>

namespace skorvin::ui {

OrgTreeView::OrgTreeView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setIndentation(19);
    // Every node is one line with a picture of the same size: the view need not measure each
    // row's height again when the counts change a label after every save.
    setUniformRowHeights(true);
    setIconSize({16, 16});
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

QItemSelectionModel::SelectionFlags OrgTreeView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // A single-selection view clears its selection on a click into the empty space below
    // the nodes and toggles a Ctrl+clicked selected node off; both keep it here.
    const auto flags = QTreeView::selectionCommand(index, event);
    if (!index.isValid() || (flags & QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

void OrgTreeView::keyboardSearch(const QString& search)
{
    emit textTyped(search);
}

void OrgTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    emit mouseReleased();
}

int OrgTreeView::wholeLabelsWidth() const
{
    if (!model())
        return 0;
    if (!labelsWidth_)
        labelsWidth_ = widestLabel();
    return *labelsWidth_ + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

int OrgTreeView::widestLabel() const
{
    // Laying a label out through the style costs far more than adding up its characters'
    // advances, so every label is estimated and only those that may be the widest are measured.
    // Letters of alphabetic scripts may kern, by a quarter of the font's height at most; the
    // digits and the Chinese characters the labels are made of do not.
    const QFontMetricsF metrics(font());
    const qreal kerning = metrics.height() / 4;
    QHash<QChar, qreal> advances;
    struct Label {
        QModelIndex index;
        int offset;
        qreal estimate;
        qreal error;
    };
    std::vector<Label> labels;
    qreal widestAtLeast = 0;
    const QAbstractItemModel* nodes = model();
    // Every node, expanded or not: a branch opened later must not be cut either.
    const auto walk = [&](const auto& self, const QModelIndex& parent, int depth) -> void {
        for (int row = 0; row < nodes->rowCount(parent); ++row) {
            const QModelIndex index = nodes->index(row, 0, parent);
            Label label{index, depth * indentation(), qreal(depth * indentation()), 0};
            for (const QChar ch : index.data(Qt::DisplayRole).toString()) {
                if (ch.isSurrogate() || ch.category() == QChar::Other_Control) {
                    label.error = std::numeric_limits<qreal>::infinity(); // measured whatever its estimate
                    break;
                }
                auto advance = advances.find(ch);
                if (advance == advances.end())
                    advance = advances.insert(ch, metrics.horizontalAdvance(ch));
                label.estimate += *advance;
                if (ch.isLetter() && ch.unicode() < 0x2E80)
                    label.error += kerning;
            }
            widestAtLeast = std::max(widestAtLeast, label.estimate - label.error);
            labels.push_back(label);
            self(self, index, depth + 1);
        }
    };
    walk(walk, QModelIndex(), rootIsDecorated() ? 1 : 0);

    // Besides the text a label has its margins and perhaps a picture; with a character's
    // height more for rounding, a label estimated further below cannot be the widest.
    const qreal slack = iconSize().width() + 8 + metrics.height();
    int widest = 0;
    for (const Label& label : labels) {
        if (label.estimate + label.error + slack >= widestAtLeast)
            widest = std::max(widest, label.offset + sizeHintForIndex(label.index).width());
    }
    return widest;
}

void OrgTreeView::setModel(QAbstractItemModel* nodes)
{
    for (const QMetaObject::Connection& watch : labelWatches_)
        disconnect(watch);
    labelWatches_.clear();
    QTreeView::setModel(nodes);
    forgetLabelsWidth();
    if (!nodes)
        return;
    const auto forget = [this] { forgetLabelsWidth(); };
    labelWatches_ = {
        connect(nodes, &QAbstractItemModel::dataChanged, this, forget),
        connect(nodes, &QAbstractItemModel::rowsInserted, this, forget),
        connect(nodes, &QAbstractItemModel::rowsRemoved, this, forget),
        connect(nodes, &QAbstractItemModel::rowsMoved, this, forget),
        connect(nodes, &QAbstractItemModel::layoutChanged, this, forget),
        connect(nodes, &QAbstractItemModel::modelReset, this, forget),
    };
}

void OrgTreeView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetLabelsWidth();
    QTreeView::changeEvent(event);
}

bool OrgTreeView::labelCut(const QModelIndex& index) const
{
    const QRect shown = visualRect(index);
    return sizeHintForIndex(index).width() > shown.width() || shown.right() >= viewport()->width() || shown.left() < 0;
}

bool OrgTreeView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && labelCut(index))
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(), visualRect(index));
    else
        QToolTip::hideText();
    return true;
}

} // namespace skorvin::ui
