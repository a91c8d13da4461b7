#pragma once

#include "exam/TreeCounts.hpp"

#include <QIdentityProxyModel>

#include <optional>
#include <vector>

class QWidget;

namespace skorvin::ui {

// The organisation tree as the view shows it: each node's text followed by its count, done of
// total ("110101-第一考点 (47/120)"), and a node with nothing left to do in the palette's
// placeholder text colour, quieter than the rest. The source's items carry their node's index
// in kNodeRole; a node without a count shows its text alone.
class OrgTreeProgress : public QIdentityProxyModel {
    Q_OBJECT
public:
    static constexpr int kNodeRole = Qt::UserRole + 1;

    // counts is not owned and outlives this; the colours are those of view's palette.
    OrgTreeProgress(const exam::TreeCounts& counts, QWidget* view);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The counts changed: every node whose count is not the one last announced is drawn again.
    void countsChanged();
    // Shows counts (not owned, outlives this) instead of those shown so far.
    void setCounts(const exam::TreeCounts& counts);

private:
    // Per node index: where its row is, and the count last announced (empty: none yet).
    struct Shown {
        QModelIndex place;
        std::optional<std::optional<exam::NodeCount>> count;
    };

    // Walks the rows under parent, noting where each node is.
    void place(const QModelIndex& parent);
    // Notes the count node now shows; true when the view has not been told of it yet.
    bool shownAgain(Shown& shown, int node);
    void announceRows(const QModelIndex& first, const QModelIndex& last);

    const exam::TreeCounts* counts_;
    QWidget* view_;
    std::vector<Shown> shown_;
};

} // namespace skorvin::ui
