// The real box of several choices (复核不一致's): a choice's access key alone chooses it, Enter
// and Esc give the default, and a digit typed by an operator still keying numbers chooses nothing.
#include "ui/seams/Dialogs.hpp"

#include <QtTest>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

class ChoiceBoxTest : public QObject {
    Q_OBJECT

private slots:
    void keysChoose_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("chosen");
        QTest::newRow("C") << QList<int>{Qt::Key_C} << 0;
        QTest::newRow("B") << QList<int>{Qt::Key_B} << 1;
        QTest::newRow("R") << QList<int>{Qt::Key_R} << 2;
        QTest::newRow("Enter") << QList<int>{Qt::Key_Return} << 2;
        QTest::newRow("Esc") << QList<int>{Qt::Key_Escape} << 2;
        QTest::newRow("a digit, then B") << QList<int>{Qt::Key_3, Qt::Key_B} << 1;
    }

    void keysChoose()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, chosen);
        bool boxSeen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxSeen = true;
            for (const int key : keys) {
                QWidget* target = box->focusWidget() ? box->focusWidget() : box;
                QTest::keyClick(target, Qt::Key(key & ~Qt::KeyboardModifierMask),
                                Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
                // A key that chose nothing leaves the box open for the next one.
                if (key != keys.back())
                    QVERIFY(box->isVisible());
            }
        });
        const int answer = skorvin::ui::Replaceable<skorvin::ui::Dialogs>::inForce().choose(
            nullptr, QStringLiteral("复核不一致"),
            QStringLiteral("考生 426111010100006 张三：原登分数为 12，本次输入 21。"),
            {QStringLiteral("采用本次(&C)"), QStringLiteral("保留原分(&B)"), QStringLiteral("重新输入(&R)")}, 2);
        QVERIFY(boxSeen);
        QCOMPARE(answer, chosen);
    }
};

QTEST_MAIN(ChoiceBoxTest)
#include "choicebox_test.moc"
