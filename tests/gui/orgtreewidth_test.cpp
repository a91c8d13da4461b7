// The width the organisation tree asks for is that of its widest label, measured through the
// style, although most labels are only estimated: the estimate must never pass the widest over.
#include "ui/score/OrgTreeView.hpp"

#include <QtTest>

#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <functional>
#include <vector>

using skorvin::ui::OrgTreeView;

namespace {

// A node of the tree in the order the tree lists them: its depth (0 for a top node) and label.
struct Node {
    int depth;
    QString label;
    bool icon = true;
};
using Nodes = std::vector<Node>;

void fill(QStandardItemModel& model, const Nodes& nodes)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::darkGreen);
    std::vector<QStandardItem*> parents;
    for (const Node& node : nodes) {
        auto* made = node.icon ? new QStandardItem(QIcon(picture), node.label) : new QStandardItem(node.label);
        parents.resize(static_cast<std::size_t>(node.depth));
        if (parents.empty())
            model.appendRow(made);
        else
            parents.back()->appendRow(made);
        parents.push_back(made);
    }
}

// The width that measuring every label through the style gives.
int everyLabelMeasured(const OrgTreeView& view)
{
    int widest = 0;
    const std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < view.model()->rowCount(parent); ++row) {
            const QModelIndex index = view.model()->index(row, 0, parent);
            widest = std::max(widest, depth * view.indentation() + view.sizeHintForIndex(index).width());
            walk(index, depth + 1);
        }
    };
    walk({}, 1);
    return widest + 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width();
}

} // namespace

Q_DECLARE_METATYPE(Nodes)

class OrgTreeWidthTest : public QObject {
    Q_OBJECT

private slots:
    void theWidestLabelIsFound_data()
    {
        QTest::addColumn<Nodes>("nodes");
        // Added up from each character's advance, the first label would seem the wider by more
        // than a picture and a character.
        QTest::newRow("kerned against plain")
            << Nodes{{0, QString(QStringLiteral("AV")).repeated(40)}, {0, QString(QLatin1Char('A')).repeated(74)}};
        QTest::newRow("Chinese and digits") << Nodes{{0, QStringLiteral("11-北京市")},
                                                     {1, QStringLiteral("1101-北京市市辖区")},
                                                     {2, QStringLiteral("110101-北京市第一中学考点")},
                                                     {2, QStringLiteral("110102-北京市第一百零一中学考点（东校区）")}};
        // A deep node's short label against a top node's longer one, and a label without a
        // picture against one with it.
        QTest::newRow("depth and pictures") << Nodes{{0, QStringLiteral("12-天津市天津市天津市")},
                                                     {1, QStringLiteral("1201-区")},
                                                     {2, QStringLiteral("120101-一二三四五六七八")},
                                                     {0, QStringLiteral("13-河北省河北省河北省河北"), false}};
        QTest::newRow("a label of two lines")
            << Nodes{{0, QStringLiteral("14-山西省")}, {0, QStringLiteral("15-内蒙古\n自治区呼和浩特市第一考点")}};
        QTest::newRow("outside the basic plane")
            << Nodes{{0, QStringLiteral("16-吉林省")}, {0, QString::fromUtf8("17-\xF0\xA0\x80\x80\xF0\xA0\x80\x81")}};
        QTest::newRow("no nodes") << Nodes{};
    }

    void theWidestLabelIsFound()
    {
        QFETCH(Nodes, nodes);
        QStandardItemModel model;
        fill(model, nodes);
        OrgTreeView view;
        view.setModel(&model);
        QCOMPARE(view.wholeLabelsWidth(), everyLabelMeasured(view));

        // A label that grows is measured again.
        if (model.rowCount() > 0) {
            model.item(0)->setText(model.item(0)->text() + QStringLiteral("（计算机等级考试第四考点实验楼）"));
            QCOMPARE(view.wholeLabelsWidth(), everyLabelMeasured(view));
        }
    }
};

QTEST_MAIN(OrgTreeWidthTest)
#include "orgtreewidth_test.moc"
