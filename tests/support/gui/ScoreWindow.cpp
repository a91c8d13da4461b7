/*
 * Builds the score window the way the host does, over a demo database that is either the SQLite
 * file or a copy on the PostgreSQL server. It opens the connection and hands it to the module
 * state before creating the window, then looks up the controls the tests drive by their component
 * names. The query helpers read the grid's data set, the tree's model and the status labels
 * directly.
 */
#include "gui/ScoreWindow.hpp"

#include "plain/TempDir.hpp"
#include "platform/Gbk.hpp"
#include "platform/Text.hpp"
#include "ui/common/GbkText.hpp"
#include "ui/grid/TDataGrid.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

namespace skorvin::test {

namespace {

// Returning null for SQLite makes the constructor fall back to the demo's own connection string.
std::unique_ptr<PostgresDb> copyOnServer(const DemoDb& demo, Server server)
{
    if (server != Server::Postgres)
        return nullptr;
    auto copy = std::make_unique<PostgresDb>();
    copy->load(demo);
    return copy;
}

} // namespace

QString nodeText(const QModelIndex& node)
{
    // Strips a trailing " (n/m)" count; it is static so the pattern is compiled only once.
    static const QRegularExpression count(QStringLiteral(" \\(\\d+/\\d+\\)$"));
    return node.data().toString().remove(count);
}

const exam::HostFiles& windowFiles()
{
    static const TempDir folder;
    // Appending "" gives the folder path a trailing separator, and the path is converted to GBK;
    // the static folder lives until the program ends.
    static const exam::HostFiles files = exam::HostFiles::in(gbk::fromUtf8((folder.path() / "").string()));
    return files;
}

// Members are initialised in declaration order: the demo exists before it is copied, and the copy
// exists before its connection string is read.
ScoreWindow::ScoreWindow(const demodb::Options& options, Server server)
    : db(options), postgres(copyOnServer(db, server)),
      connection(postgres ? postgres->connectionString() : db.connectionString())
{
    // The connection is open and set in the state before the window is created, so the window's
    // creation finds it there.
    connection.open();
    state.HostConnection = &connection;
    window = std::make_unique<ui::TfrmSkorvin>(state, windowFiles());
    tree = child<QTreeView>("TreeView1");
    grid = child<ui::TDataGrid>("DataGrid1");
    edtZKZ = child<QLineEdit>("edtZKZ");
    edtFS = child<QLineEdit>("edtFS");
}

void ScoreWindow::show()
{
    window->show();
    window->activateWindow();
    // A window that never becomes active only draws a warning; the test goes on.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("score window not active");
    // The window reads the tree's counts once it has been painted.
    window->repaint();
    // Delivers events posted during painting before show returns.
    QCoreApplication::sendPostedEvents();
}

std::string ScoreWindow::listed(int viewRow, const char* field) const
{
    const auto* list = grid->dataSet();
    // A value the data set cannot give (NULL) comes back as "".
    return list->viewValue(viewRow, list->fieldIndex(field)).value_or("");
}

int ScoreWindow::viewRowOf(const std::string& number) const
{
    // Scans every view row and returns the first one that matches.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (listed(row, "zkzh") == number)
            return row;
    return -1;
}

int ScoreWindow::namedRow(int from) const
{
    for (int row = from; row < grid->model()->rowCount(); ++row)
        if (!listed(row, "xm").empty())
            return row;
    return -1;
}

QString ScoreWindow::siteText(const std::string& number) const
{
    const QAbstractItemModel* nodes = tree->model();
    // The search starts at the first top-level node, looks into children and stops at one hit; the
    // site code followed by "-" must begin the node's text.
    const QModelIndexList found =
        nodes->match(nodes->index(0, 0), Qt::DisplayRole, ui::toQString(text::mid(number, 5, 6)) + QLatin1Char('-'), 1,
                     Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? QString() : nodeText(found.front());
}

QString ScoreWindow::panel(int index) const
{
    return child<QLabel>(index == 0 ? "StatusPanel0" : "StatusPanel1")->text();
}

QString ScoreWindow::rowCountText() const
{
    // Keeps the text before the first separator character, so "考生数：3/57" followed by anything else
    // gives "考生数：3/57".
    return panel(1).section(QChar(0x3000), 0, 0);
}

} // namespace skorvin::test
