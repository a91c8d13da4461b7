#pragma once

#include <QTreeView>

#include <optional>
#include <vector>

namespace skorvin::ui {

// The organisation tree: read-only labels, whole-row selection, hot tracking, indent 19,
// rows of one height.
// Once a node is selected one always is, since the list shows that node's candidates:
// Ctrl+click and Ctrl+Space select as a plain click does, and neither they nor a click
// on empty space clear the selection. A label the column cuts shows its whole text as a tooltip.
class OrgTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit OrgTreeView(QWidget* parent = nullptr);

    // The width the view needs to show every node's whole label at its depth, frame and
    // vertical scroll bar included.
    int wholeLabelsWidth() const;

    void setModel(QAbstractItemModel* model) override;
    // The view never jumps to a node by its typed text (type-ahead): a number typed here is
    // meant for the number box, and textTyped hands it on instead.
    void keyboardSearch(const QString& search) override;

signals:
    // A mouse button was let go over the nodes or the space around them.
    void mouseReleased();
    // Text typed while the view has the focus, which selects nothing here.
    void textTyped(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    bool viewportEvent(QEvent* event) override;

private:
    // True when the view shows less than the whole label of index.
    bool labelCut(const QModelIndex& index) const;
    void forgetLabelsWidth() { labelsWidth_.reset(); }
    // The widest label at its depth, without the frame and scroll bar.
    int widestLabel() const;

    // The widest label at its depth, measured once until a label, the nodes or the font change:
    // every resize of the window asks for it, and measuring lays out every node's text.
    mutable std::optional<int> labelsWidth_;
    std::vector<QMetaObject::Connection> labelWatches_;
};

} // namespace skorvin::ui
