// Where the focus is after the score window's buttons, keys and boxes: back in 准考证号, so that
// the next number typed lands there and Enter looks it up instead of running the action again.
#include "gui/EntryWindow.hpp"
#include "gui/OwnSettingsStore.hpp"
#include "plain/TempDir.hpp"
#include "platform/Gbk.hpp"
#include "ui/common/GbkText.hpp"
#include "ui/grid/TDataGrid.hpp"
#include "ui/journal/JournalWindow.hpp"
#include "ui/score/frmFSSet_UNIT.hpp"

#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <filesystem>

using skorvin::test::EntryWindow;
using skorvin::ui::toQString;
namespace fs = std::filesystem;

namespace {

// Deletes the journal file named by windowFiles().journal, converted from GBK to a UTF-8 path,
// together with its "-wal" and "-shm" companions.
void removeJournal()
{
    const fs::path journal = skorvin::gbk::toUtf8(skorvin::test::windowFiles().journal);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        // The error_code overload makes a file that does not exist a silent no-op instead of an
        // exception.
        fs::remove(journal.string() + suffix, ignored);
    }
}

// Presses Enter on a button that has the focus, as an operator who tabbed to it does.
void enterOn(EntryWindow& w, const char* name)
{
    // Focus is given with the tab reason first, so the Return key goes to the button as the
    // focused widget, which a focused push button treats as a click.
    auto* button = w.child<QPushButton>(name);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
}

} // namespace

class FocusTest : public QObject {
    Q_OBJECT

private:
    // A settings store of the test's own, held for the whole run; initTestCase fails every test at
    // once if it could not be set up.
    skorvin::test::OwnSettingsStore settingsHome_;

private slots:
    void initTestCase() { QVERIFY(settingsHome_.isValid()); }

    // Runs before and after each test and data row, so a journal written by one row, such as the
    // score keyed in by the undo row, never reaches the next.
    void init() { removeJournal(); }
    void cleanup() { removeJournal(); }

    // Each row names the action to perform and the exact message box texts it must leave behind;
    // an empty list means no box at all.
    void backInTheNumberBoxAfterwards_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("导出") << QStringLiteral("export") << QStringList();
        QTest::newRow("导出 cancelled") << QStringLiteral("export cancelled") << QStringList();
        QTest::newRow("题目满分值, 确定")
            << QStringLiteral("settings") << QStringList{QStringLiteral("分数设置成功！")};
        QTest::newRow("题目满分值, 取消") << QStringLiteral("settings cancelled") << QStringList();
        QTest::newRow("journal window closed") << QStringLiteral("journal") << QStringList();
        QTest::newRow("Ctrl+Z answered No") << QStringLiteral("undo refused") << QStringList();
        QTest::newRow("显示 clicked") << QStringLiteral("display choice") << QStringList();
        QTest::newRow("tree's selected node clicked") << QStringLiteral("tree click") << QStringList();
        QTest::newRow("save of a candidate gone")
            << QStringLiteral("gone") << QStringList{QStringLiteral("未能保存：数据库中没有该考生")};
    }

    void backInTheNumberBoxAfterwards()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, boxes);
        EntryWindow w;
        const skorvin::test::TempDir dir;
        int settingsShown = 0;
        if (action == QStringLiteral("export")) {
            // The save dialog is answered with dir/list, and the export appends ".txt" to it.
            w.recorder.queueSaveFileName(QString::fromStdString((dir / "list").string()));
            enterOn(w, "btnExport");
            QVERIFY(fs::exists(dir / "list.txt"));
        } else if (action == QStringLiteral("export cancelled")) {
            // No name is queued, so the recorded save dialog comes back without one and nothing is
            // exported.
            enterOn(w, "btnExport");
        } else if (action.startsWith(QStringLiteral("settings"))) {
            const bool ok = action == QStringLiteral("settings");
            // The runner stands in for the modal run. Return accepts through the default button
            // and Escape rejects, and each showing is counted.
            skorvin::ui::setScoreSettingsRunner([&](skorvin::ui::TfrmFSSet& dialog) {
                ++settingsShown;
                dialog.show();
                QTest::keyClick(dialog.edtUp, ok ? Qt::Key_Return : Qt::Key_Escape);
                return dialog.result();
            });
            enterOn(w, "btnSet");
            // The runner captures ok and settingsShown by reference, so it is cleared before those
            // locals go out of scope.
            skorvin::ui::setScoreSettingsRunner({});
            QCOMPARE(settingsShown, 1);
        } else if (action == QStringLiteral("journal")) {
            QTest::keyClick(w.edtFS, Qt::Key_J, Qt::ControlModifier);
            // QPointer turns null once the journal window is destroyed, which lets QTRY_VERIFY
            // below wait for Escape to close it.
            QPointer<skorvin::ui::JournalWindow> journal = w.window->findChild<skorvin::ui::JournalWindow*>();
            QVERIFY(journal);
            // Waits until the journal window is active, so the Escape sent to the focus widget
            // reaches the journal and not the score window.
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(journal.data()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(journal.isNull());
            // The platform's window manager gives the score window back its activation.
            w.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        } else if (action == QStringLiteral("undo refused")) {
            // Keys a score of 20 for the first listed candidate, so Ctrl+Z has something to undo.
            // The recorder is cleared so that the undo question is the only box it counts, and
            // that question is answered No.
            w.keyIn(w.listedNumber(0), QStringLiteral("20"));
            w.recorder.clear();
            w.edtFS->setFocus();
            w.recorder.queueAnswer(false);
            QTest::keyClick(w.edtFS, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(w.recorder.boxes().size(), std::size_t{1});
            w.recorder.clear();
        } else if (action == QStringLiteral("display choice")) {
            // The display group's second button, index 1.
            auto* entered = w.child<QWidget>("RadioGroup1")->findChildren<QAbstractButton*>().at(1);
            QTest::mouseClick(entered, Qt::LeftButton, Qt::NoModifier, QPoint(4, entered->height() / 2));
            QVERIFY(entered->isChecked());
        } else if (action == QStringLiteral("tree click")) {
            const QModelIndex selected = w.tree->currentIndex();
            QTest::mouseClick(w.tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              w.tree->visualRect(selected).center());
            QCOMPARE(w.tree->currentIndex(), selected);
        } else if (action == QStringLiteral("gone")) {
            // The first candidate is deleted directly in t_omr. Looking the number up and saving
            // 30 then finds no row, which gives the box listed for this row.
            w.connection.execute("delete from t_omr where zkzh = ?", {w.listedNumber(0)});
            QTest::keyClick(w.edtZKZ, Qt::Key_Return);
            QTest::keyClicks(w.edtFS, QStringLiteral("30"));
            QTest::keyClick(w.edtFS, Qt::Key_Return);
        }
        QCOMPARE(w.recorder.texts(), boxes);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edtZKZ));
        // The whole number is selected, so the next number typed replaces it instead of being
        // appended.
        QCOMPARE(w.edtZKZ->selectedText(), w.edtZKZ->text());

        // The operator goes on typing: the number lands in 准考证号, Enter finds it, and no
        // dialog of the action opens again.
        const std::size_t saveDialogs = w.recorder.saveRequests().size();
        const std::string next = w.listedNumber(1);
        QTest::keyClicks(QApplication::focusWidget(), toQString(next));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.edtZKZ->text(), toQString(next));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edtFS));
        QCOMPARE(w.recorder.saveRequests().size(), saveDialogs);
        QCOMPARE(w.recorder.texts(), boxes);
        // The settings dialog must have been shown exactly once for the two settings rows and
        // never for the others.
        QCOMPARE(settingsShown, action.startsWith(QStringLiteral("settings")) ? 1 : 0);
    }

    // A number typed while the tree has the focus lands in 准考证号, over the number shown, and
    // Enter finds it: the tree never jumps to a node whose text begins with the digits.
    void numberTypedInTheTreeGoesToTheNumberBox()
    {
        EntryWindow w;
        const QModelIndex selected = w.tree->currentIndex();
        const QString shown = w.panel(0);
        const std::string number = w.listedNumber(1);
        w.tree->setFocus(Qt::TabFocusReason);
        // Each digit is sent to whatever widget has the focus, starting with the tree.
        for (const QChar digit : toQString(number))
            QTest::keyClick(QApplication::focusWidget(), digit.toLatin1());
        QCOMPARE(w.tree->currentIndex(), selected);
        QCOMPARE(w.panel(0), shown);
        QCOMPARE(w.edtZKZ->text(), toQString(number));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edtFS));
        QCOMPARE(w.recorder.texts(), QStringList());
    }

    // Ctrl+Z with nothing to undo only beeps: the operator keeps typing where they were.
    void nothingToUndoLeavesTheFocus()
    {
        EntryWindow w;
        w.edtFS->setFocus();
        QTest::keyClick(w.edtFS, Qt::Key_Z, Qt::ControlModifier);
        // Exactly one beep, and no box or focus change.
        QCOMPARE(w.beeps.count(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edtFS));
    }
};

QTEST_MAIN(FocusTest)
#include "focus_test.moc"
