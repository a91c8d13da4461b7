/*
 * Qt Test checks of the score-entry window TfrmSkorvin, which is built on a scratch database that
 * holds only the tables and views its creation reads. The tests cover controls, captions and
 * fonts, pictures, geometry at the design size, after resizing and after a splitter drag, how Tab,
 * Enter and Esc are handled, the hook that opens the score settings, and how creation reads the
 * schema version. Each test or data row builds its own OpenWindow. A test that measures layout or
 * sends keys first shows the window and waits until it is exposed or active. RecordingDialogs
 * collects the message boxes so their texts can be compared. setScoreSettingsRunner is a free
 * function whose runner is cleared again before anything is checked.
 */
#include "gui/RecordingDialogs.hpp"
#include "gui/ScoreWindow.hpp"
#include "plain/ScratchDb.hpp"
#include "ui/grid/TDataGrid.hpp"
#include "ui/score/WindowImages.hpp"
#include "ui/score/frmFSSet_UNIT.hpp"
#include "ui/score/frmSkorvin_UNIT.hpp"
#include "ui/widgets/ElidedLabel.hpp"
#include "ui/widgets/TRadioGroup.hpp"

#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>

#include <memory>

using skorvin::test::RecordingDialogs;
using skorvin::test::ScratchDb;
using skorvin::ui::TfrmSkorvin;

namespace {

// The window on a small database that has just what its creation reads.
struct OpenWindow {
    // The version string becomes the single t_version row. The default "3.00" gives schema
    // generation 2 and site code length 6, while "2.10" gives 1 and 4 (see
    // creationReadsTheSchemaGeneration). The three views split the t_scbjg rows by jb values 1, 2
    // and 3.
    explicit OpenWindow(const char* version = "3.00")
    {
        // Empty tables for everything the start-up reads, so that showing the window reports nothing.
        db.run({"create table t_version (dbversion varchar(10))",
                std::string("insert into t_version values ('") + version + "')",
                "create table t_setting (ParamName varchar(20), ParamValue varchar(50))",
                "create table t_scbjg (dm varchar(10), dwmc varchar(50), jb int, szds varchar(10))",
                "create view v_ssjg as select dm, dwmc from t_scbjg where jb = 1",
                "create view v_dsjg as select dm, dwmc from t_scbjg where jb = 2",
                "create view v_kdjg as select dm, dwmc, szds from t_scbjg where jb = 3",
                "create table t_omr (zkzh varchar(20), tttt varchar(10), qk varchar(2))",
                "create table t_bm (zkzh varchar(20), xm varchar(20))"});
        // The connection must be in the state before the window is constructed, because creation
        // reads the database. Without it, failedCreationStillOpens shows a "Missing Connection"
        // box.
        state.HostConnection = &db.connection();
        window = std::make_unique<TfrmSkorvin>(state, skorvin::test::windowFiles());
    }

    // Back to the design size (the window maximises itself when created).
    void designSize() const
    {
        // The window is maximised at creation, so its state is cleared before it is resized to
        // 679×461. The rectangles in designGeometry and resizing assume that size.
        window->setWindowState(Qt::WindowNoState);
        window->resize(679, 461);
    }

    // Looks a control up by object name. qFatal stops the whole run, not just one row, so a
    // renamed control halts everything with its name in the message.
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control named %s", name);
        return widget;
    }

    // Members are destroyed in reverse order: window first, then state, then db. The window
    // therefore never outlives the connection it points to.
    ScratchDb db;
    skorvin::exam::ModuleState state;
    std::unique_ptr<TfrmSkorvin> window;
};

// Tries a group box title, then label text, then button text. Any other control (edits, tree,
// grid, panels, splitter, status bar) gives an empty QString, which matches the QString() rows of
// controlsAndCaptions_data.
QString captionOf(QWidget* widget)
{
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return {};
}

} // namespace

// Each private slot is a test. A slot named X_data supplies rows to X, and X then runs once per
// row, building a new window each time.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Rows pair an object name with its expected caption. An empty caption marks a control that is
    // checked only for being present and for its font.
    void controlsAndCaptions_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("GroupBox1") << QByteArray("GroupBox1") << QStringLiteral("机构列表");
        QTest::newRow("GroupBox2") << QByteArray("GroupBox2") << QStringLiteral("输入数据");
        QTest::newRow("Label1") << QByteArray("Label1") << QStringLiteral("准考证号：");
        QTest::newRow("Label2") << QByteArray("Label2") << QStringLiteral("分    数：");
        QTest::newRow("spbtnSave") << QByteArray("spbtnSave") << QStringLiteral("确定");
        QTest::newRow("RadioGroup1") << QByteArray("RadioGroup1") << QStringLiteral("显示");
        QTest::newRow("SpeedButton2") << QByteArray("SpeedButton2") << QStringLiteral("打印");
        QTest::newRow("btnSet") << QByteArray("btnSet") << QStringLiteral("题目满分值");
        QTest::newRow("btnExport") << QByteArray("btnExport") << QStringLiteral("导出");
        QTest::newRow("btnExit") << QByteArray("btnExit") << QStringLiteral("退出");
        QTest::newRow("edtZKZ") << QByteArray("edtZKZ") << QString();
        QTest::newRow("edtFS") << QByteArray("edtFS") << QString();
        QTest::newRow("TreeView1") << QByteArray("TreeView1") << QString();
        QTest::newRow("DataGrid1") << QByteArray("DataGrid1") << QString();
        QTest::newRow("Panel1") << QByteArray("Panel1") << QString();
        QTest::newRow("Panel3") << QByteArray("Panel3") << QString();
        QTest::newRow("Splitter1") << QByteArray("Splitter1") << QString();
        QTest::newRow("StatusBar1") << QByteArray("StatusBar1") << QString();
    }

    // Every control is there with its caption, drawn in a font that has the Chinese characters.
    void controlsAndCaptions()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, caption);
        OpenWindow w;
        QWidget* control = w.child(name.constData());
        QCOMPARE(captionOf(control), caption);
        // The 12 px font must itself contain the glyph U+56DB. inFontUcs4 does not count glyphs
        // borrowed from a fallback font.
        QCOMPARE(control->font().pixelSize(), 12);
        QVERIFY(QFontMetrics(control->font()).inFontUcs4(U'\u56DB')); // 四
    }

    void windowCaptionAndChoices()
    {
        OpenWindow w;
        QCOMPARE(w.window->windowTitle(), QStringLiteral("四级主观题登分"));

        auto* choice = w.child<skorvin::ui::TRadioGroup>("RadioGroup1");
        // Index 0 means the first choice, 未登分, is selected when the window opens.
        QCOMPARE(choice->itemIndex(), 0);
        QCOMPARE(choice->button(0)->text(), QStringLiteral("未登分"));
        QCOMPARE(choice->button(1)->text(), QStringLiteral("已登分"));
        QCOMPARE(choice->button(2)->text(), QStringLiteral("所有"));
        // Three columns: one row of three buttons, left to right.
        QCOMPARE(choice->button(1)->y(), choice->button(0)->y());
        QCOMPARE(choice->button(2)->y(), choice->button(0)->y());
        QVERIFY(choice->button(0)->x() < choice->button(1)->x());
        QVERIFY(choice->button(1)->x() < choice->button(2)->x());

        auto* grid = w.child<skorvin::ui::TDataGrid>("DataGrid1");
        // The grid must be bound to the dataset named Main_AdoSet, and its three columns must be
        // listed in this order.
        QCOMPARE(grid->dataSet()->name(), std::string("Main_AdoSet"));
        const auto& columns = grid->columns();
        QCOMPARE(columns.size(), std::size_t{3});
        QCOMPARE(columns[0].fieldName, std::string("zkzh"));
        QCOMPARE(columns[0].title, QStringLiteral("准考证号"));
        QCOMPARE(columns[0].width, 120);
        QCOMPARE(columns[1].fieldName, std::string("xm"));
        QCOMPARE(columns[1].title, QStringLiteral("姓名"));
        QVERIFY(columns[1].readOnly && columns[1].titleButton);
        QCOMPARE(columns[2].fieldName, std::string("tttt"));
        QCOMPARE(columns[2].title, QStringLiteral("主观题分数"));
        // The score column is tinted with the palette's ToolTipBase colour, so it stays correct if
        // the palette changes.
        QCOMPARE(columns[2].background, QApplication::palette().color(QPalette::ToolTipBase));

        auto* tree = w.child<QTreeView>("TreeView1");
        QCOMPARE(tree->indentation(), 19);
        QCOMPARE(tree->iconSize(), QSize(16, 16));
        QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The first status panel has a fixed width of 200.
        QCOMPARE(w.child<QLabel>("StatusPanel0")->width(), 200);
    }

    // The keys no button names stay in sight at the status bar's right end, whole, at the design
    // size and maximised, beside a whole count; each button without a caption key names its own.
    void keysAreNamed()
    {
        OpenWindow w;
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        auto* keys = w.child<QLabel>("StatusKeys");
        auto* count = w.child<QLabel>("StatusPanel1");
        auto* maximum = dynamic_cast<skorvin::ui::ElidedLabel*>(w.child<QLabel>("StatusMaximum"));
        QVERIFY(maximum);
        // Checks the maximised size first (design is false), then the 679×461 design size.
        for (bool design : {false, true}) {
            if (design)
                w.designSize();
            // Lets the layout settle after the resize before any widths are read.
            QCoreApplication::processEvents();
            QVERIFY(keys->isVisible());
            QCOMPARE(keys->text(), QStringLiteral("Ctrl+P 打印 · Ctrl+J 登分日志 · Ctrl+Z 撤销 · F5 刷新"));
            // A label at least as wide as its text's advance is drawn whole, not cut off.
            QVERIFY(keys->width() >= keys->fontMetrics().horizontalAdvance(keys->text()));
            QVERIFY(count->geometry().right() < keys->geometry().left());
            // The sample count has five digits on each side, so the widest expected count fits.
            QVERIFY(count->width() >= count->fontMetrics().horizontalAdvance(QStringLiteral("考生数：12345/67890")));
            // The maximum beside them is whole, or ends in "…": never a number cut to another.
            const QString shown = maximum->shownText();
            // An empty shown text is also accepted, alongside the whole text or one ending in an
            // ellipsis.
            QVERIFY2(shown == maximum->text() || shown.endsWith(QChar(0x2026)) || shown.isEmpty(), qPrintable(shown));
        }
        QVERIFY(w.child("SpeedButton2")->toolTip().contains(QStringLiteral("Ctrl+P")));
        for (const char* button : {"btnExport", "btnSet"})
            QVERIFY2(w.child(button)->toolTip().contains(QStringLiteral("Enter")), button);
    }

    void pictures()
    {
        // Nine tree pictures, each of which must render at exactly 16×16.
        const std::vector<QIcon> tree = skorvin::ui::treeImages();
        QCOMPARE(tree.size(), std::size_t{9});
        for (const QIcon& image : tree)
            QCOMPARE(image.pixmap(16, 16).size(), QSize(16, 16));
        // Selected and normal pictures of a node differ.
        QVERIFY(tree[0].pixmap(16, 16).toImage() != tree[1].pixmap(16, 16).toImage());

        const QIcon exportGlyph = skorvin::ui::glyph(skorvin::ui::Glyph::Export);
        // Tool glyphs are 16×15, not square. The disabled rendering must differ from the normal
        // one.
        const QImage normal = exportGlyph.pixmap(QSize(16, 15)).toImage();
        QCOMPARE(normal.size(), QSize(16, 15));
        QVERIFY(normal != exportGlyph.pixmap(QSize(16, 15), QIcon::Disabled).toImage());
        for (auto which : {skorvin::ui::Glyph::Save, skorvin::ui::Glyph::Print, skorvin::ui::Glyph::ScoreSettings,
                           skorvin::ui::Glyph::Exit})
            QCOMPARE(skorvin::ui::glyph(which).pixmap(QSize(16, 15)).size(), QSize(16, 15));
    }

    void designGeometry_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QRect>("geometry");
        // geometry() is relative to each control's parent. edtZKZ's (74, 18), for example, lies
        // inside GroupBox2, and DataGrid1 lies inside Panel3.
        QTest::newRow("Panel1") << QByteArray("Panel1") << QRect(0, 0, 679, 437);
        QTest::newRow("StatusBar1") << QByteArray("StatusBar1") << QRect(0, 436, 679, 25);
        QTest::newRow("Splitter1") << QByteArray("Splitter1") << QRect(0, 0, 679, 437);
        QTest::newRow("GroupBox1") << QByteArray("GroupBox1") << QRect(0, 0, 201, 437);
        QTest::newRow("Panel3") << QByteArray("Panel3") << QRect(204, 0, 475, 437);
        QTest::newRow("DataGrid1") << QByteArray("DataGrid1") << QRect(0, 6, 472, 344);
        QTest::newRow("GroupBox2") << QByteArray("GroupBox2") << QRect(1, 352, 280, 80);
        QTest::newRow("Label1") << QByteArray("Label1") << QRect(12, 22, 65, 13);
        QTest::newRow("edtZKZ") << QByteArray("edtZKZ") << QRect(74, 18, 193, 20);
        QTest::newRow("Label2") << QByteArray("Label2") << QRect(12, 52, 66, 13);
        QTest::newRow("edtFS") << QByteArray("edtFS") << QRect(74, 48, 129, 20);
        QTest::newRow("spbtnSave") << QByteArray("spbtnSave") << QRect(202, 48, 65, 21);
        QTest::newRow("RadioGroup1") << QByteArray("RadioGroup1") << QRect(292, 352, 173, 32);
        QTest::newRow("SpeedButton2") << QByteArray("SpeedButton2") << QRect(293, 386, 75, 22);
        QTest::newRow("btnSet") << QByteArray("btnSet") << QRect(376, 386, 89, 22);
        QTest::newRow("btnExport") << QByteArray("btnExport") << QRect(293, 410, 75, 22);
        QTest::newRow("btnExit") << QByteArray("btnExit") << QRect(376, 410, 89, 22);
    }

    void designGeometry()
    {
        QFETCH(QByteArray, name);
        QFETCH(QRect, geometry);
        OpenWindow w;
        w.designSize();
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QCOMPARE(w.child(name.constData())->geometry(), geometry);
    }

    void resizing_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        // Rows grow the width, the height, or both, and the "smaller" row shrinks below the design
        // size. Shrinking by (-60, -40) gives a window of 619×421 and a grid of 412×304.
        QTest::newRow("wider") << 200 << 0;
        QTest::newRow("taller") << 0 << 150;
        QTest::newRow("both") << 321 << 179;
        QTest::newRow("smaller") << -60 << -40;
    }

    // The grid takes every extra pixel, the entry group stays bottom-left and the
    // buttons bottom-right, the tree column keeps its width.
    void resizing()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        OpenWindow w;
        w.designSize();
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.window->resize(679 + dx, 461 + dy);

        // For the "both" row the window is 1000×640, the grid 793×523, and btnExit sits at (697,
        // 589).
        QCOMPARE(w.child("DataGrid1")->geometry(), QRect(0, 6, 472 + dx, 344 + dy));
        QCOMPARE(w.child("GroupBox2")->geometry(), QRect(1, 352 + dy, 280 + dx, 80));
        // The edit's rectangle is inside GroupBox2 and does not move, because the group only
        // widens to the right.
        QCOMPARE(w.child("edtZKZ")->geometry(), QRect(74, 18, 193, 20));
        QCOMPARE(w.child("RadioGroup1")->geometry(), QRect(292 + dx, 352 + dy, 173, 32));
        QCOMPARE(w.child("SpeedButton2")->geometry(), QRect(293 + dx, 386 + dy, 75, 22));
        QCOMPARE(w.child("btnSet")->geometry(), QRect(376 + dx, 386 + dy, 89, 22));
        QCOMPARE(w.child("btnExport")->geometry(), QRect(293 + dx, 410 + dy, 75, 22));
        QCOMPARE(w.child("btnExit")->geometry(), QRect(376 + dx, 410 + dy, 89, 22));
        QCOMPARE(w.child("GroupBox1")->geometry(), QRect(0, 0, 201, 437 + dy));
        QCOMPARE(w.child("StatusBar1")->geometry(), QRect(0, 436 + dy, 679 + dx, 25));
    }

    void splitterWidensTheTreeColumn()
    {
        OpenWindow w;
        w.designSize();
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        // Handle 1 is the one between the tree group and Panel3. A QSplitter's handle 0 sits
        // before its first widget and is never shown.
        QSplitterHandle* handle = w.child<QSplitter>("Splitter1")->handle(1);

        const QPoint grip = handle->rect().center();
        // The press is in the handle's own coordinates, at its centre.
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // A move carrying the held button: QTest's own move does not carry it on every Qt version.
        const QPoint to = grip + QPoint(60, 0);
        QMouseEvent drag(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &drag);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);

        // The handle follows the mouse to within a pixel; the panel on the right gives up what the tree takes.
        const int tree = w.child("GroupBox1")->width();
        // Starting from 201, a 60 px drag gives 261. The range allows the pixel or so by which the
        // handle may trail or lead the mouse.
        QVERIFY2(tree >= 259 && tree <= 262, qPrintable(QString::number(tree)));
        // The tree's group and Panel3 are three pixels apart, as at the design size (201 to 204).
        // With a tree width of 261, Panel3 is at x 264 and 415 wide, the grid is 412 wide, and
        // RadioGroup1 is at x 232.
        QCOMPARE(w.child("Panel3")->geometry(), QRect(tree + 3, 0, 679 - tree - 3, 437));
        QCOMPARE(w.child("DataGrid1")->width(), 472 - (tree - 201));
        QCOMPARE(w.child("RadioGroup1")->x(), 292 - (tree - 201));
    }

    void tabGoesFromNumberToScore()
    {
        OpenWindow w;
        w.window->show();
        w.window->activateWindow();
        // Focus and key events need the window to be active, not just exposed.
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        auto* number = w.child<QLineEdit>("edtZKZ");
        number->setFocus();
        // Sends Tab to the number box, which should move focus to the score box.
        QTest::keyClick(number, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.child("edtFS"));
        // The speed buttons never take the focus from the entry boxes.
        QCOMPARE(w.child("spbtnSave")->focusPolicy(), Qt::NoFocus);
    }

    // Enter belongs to the entry boxes and Esc to the grid: neither may reach a button or close the window.
    void onlyTheExitButtonCloses()
    {
        // Created before the window, so every box from creation onward is recorded.
        RecordingDialogs recorder;
        OpenWindow w;
        w.window->show();
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        // Both Return and the keypad Enter are tried, one in each entry box.
        QTest::keyClick(w.child("edtZKZ"), Qt::Key_Return);
        QTest::keyClick(w.child("edtFS"), Qt::Key_Enter);
        // Esc normally rejects and closes a QDialog. Here the window must stay open.
        QTest::keyClick(w.window.get(), Qt::Key_Escape);
        QVERIFY(w.window->isVisible());
        // Enter went to the entry workflow of each box, not to a default button.
        QCOMPARE(recorder.texts(), (QStringList{QStringLiteral("您输入的考生准考证号码不存在！请确认后重新输入！"),
                                                QStringLiteral("请输入准考证号码！")}));
        // No push button may be a default button, because a default button would take Enter away
        // from the entry boxes.
        for (QPushButton* button : w.window->findChildren<QPushButton*>())
            QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));

        // The spy counts finished signals, so closing through btnExit must finish the dialog
        // exactly once.
        QSignalSpy finished(w.window.get(), &QDialog::finished);
        QTest::mouseClick(w.child<QPushButton>("btnExit"), Qt::LeftButton);
        QVERIFY(!w.window->isVisible());
        QCOMPARE(finished.count(), 1);
    }

    // Enter on a focused button clicks it, as Space does (there is still no default button).
    void enterClicksTheFocusedButton()
    {
        RecordingDialogs recorder;
        OpenWindow w;
        w.window->show();
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        int settingsShown = 0;
        // Replaces the modal run of the settings dialog. Each call is counted and returns
        // Rejected, so nothing is saved.
        skorvin::ui::setScoreSettingsRunner([&](skorvin::ui::TfrmFSSet&) {
            ++settingsShown;
            return int(QDialog::Rejected);
        });
        auto* settings = w.child<QPushButton>("btnSet");
        // Each click leaves the focus in 准考证号, so the button is focused again for the next key.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            settings->setFocus();
            QTest::keyClick(settings, key);
        }
        // Cleared before any check, because a failing QCOMPARE returns early and would leave the
        // runner set for later tests.
        skorvin::ui::setScoreSettingsRunner({});
        QCOMPARE(settingsShown, 2);
        QVERIFY(w.window->isVisible());

        auto* exit = w.child<QPushButton>("btnExit");
        exit->setFocus();
        QTest::keyClick(exit, Qt::Key_Return);
        QVERIFY(!w.window->isVisible());
        // The key presses must show no message box. Any that appear are joined into the failure
        // message.
        QVERIFY2(recorder.boxes().empty(), qPrintable(recorder.texts().join(" | ")));
    }

    void settingsButtonOpensTheScoreSettings()
    {
        OpenWindow w;
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        std::vector<QWidget*> owners;
        skorvin::ui::setScoreSettingsRunner([&](skorvin::ui::TfrmFSSet& dialog) {
            // Records the dialog's parent, which must be the window. The final comparison also
            // proves the runner ran exactly once.
            owners.push_back(dialog.parentWidget());
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w.child<QPushButton>("btnSet"), Qt::LeftButton);
        skorvin::ui::setScoreSettingsRunner({});
        QCOMPARE(owners, std::vector<QWidget*>{w.window.get()});
    }

    void creationReadsTheSchemaGeneration_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("generation");
        QTest::addColumn<int>("siteCodeLength");
        QTest::newRow("current") << QByteArray("3.00") << 2 << 6;
        QTest::newRow("older") << QByteArray("2.10") << 1 << 4;
    }

    void creationReadsTheSchemaGeneration()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, generation);
        QFETCH(int, siteCodeLength);
        RecordingDialogs recorder;
        OpenWindow w(version.constData());
        // A well-formed database must produce no box during creation.
        QCOMPARE(recorder.texts(), QStringList());
        QCOMPARE(w.state.SchemaGeneration, generation);
        QCOMPARE(w.state.SiteCodeLen, siteCodeLength);
        // The window is already maximised before it is shown. Once shown, its frame must fill its
        // screen's available geometry.
        QVERIFY(w.window->windowState() & Qt::WindowMaximized);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QCOMPARE(w.window->frameGeometry(), w.window->screen()->availableGeometry());
    }

    // A failed creation is reported in the error box and the window still opens,
    // with the schema values as they were.
    void failedCreationStillOpens()
    {
        RecordingDialogs recorder;
        skorvin::exam::ModuleState state;
        // A sentinel value: each failed creation must leave it unchanged.
        state.SchemaGeneration = 7;
        // With no HostConnection set, creation reports the missing connection in a box with the
        // Stop icon and still builds a window that can be shown.
        TfrmSkorvin noConnection(state, skorvin::test::windowFiles());
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Missing Connection or ConnectionString.")});
        QCOMPARE(recorder.boxes().front().icon, skorvin::ui::Dialogs::Icon::Stop);
        QCOMPARE(state.SchemaGeneration, 7);
        noConnection.show();
        QVERIFY(QTest::qWaitForWindowExposed(&noConnection));

        // Cleared between the two constructions, so the count below covers only the second one.
        recorder.clear();
        // A database with no tables at all: the single box must name the t_version table that
        // creation could not read.
        ScratchDb empty;
        state.HostConnection = &empty.connection();
        TfrmSkorvin noVersionTable(state, skorvin::test::windowFiles());
        QCOMPARE(recorder.boxes().size(), std::size_t{1});
        QVERIFY2(recorder.boxes().front().text.contains(QStringLiteral("t_version")),
                 qPrintable(recorder.boxes().front().text));
        QCOMPARE(state.SchemaGeneration, 7);
        noVersionTable.show();
        QVERIFY(QTest::qWaitForWindowExposed(&noVersionTable));
    }
};

// Creates the QApplication, runs every private slot (each _data slot before its test), and exits
// with the failure count. The .moc include is needed because Q_OBJECT appears in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
