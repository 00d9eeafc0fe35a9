// The expression line and the Workspace panel in the window: the echo and
// the result lines, the history keys, the panel following the workspace,
// and "ans" after a menu command.
#include <QtTest>

#include <QClipboard>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include "WindowHarness.h"

class ExpressionLineTests : public QObject {
    Q_OBJECT

private slots:
    void focusStartsInTheLine();
    void echoThenResultOrError();
    void historyKeysWalkTheLinesOfThisRun();
    void panelFollowsAssignmentsAndClear();
    void panelInsertsAndRemovesNames();
    void menuItemShowsAndHidesThePanel();
    void ansNamesTheCurrentMatrixAfterAMenuCommand();
    void pastedBlocksBecomeMatrixLiterals_data();
    void pastedBlocksBecomeMatrixLiterals();

private:
    // Both helpers find the widget by object name on every call, so they always reach the window's
    // own expression line and Workspace list.
    static QLineEdit* Line(Harness& h) { return Child<QLineEdit>(h.Form, "ExpressionLine"); }
    static QListWidget* Panel(Harness& h) { return Child<QListWidget>(h.Form, "WorkspaceList"); }
    // The memo is cleared first, so the returned lines are only the echo and output of this one
    // entry; pressing Return is what submits the text.
    static QStringList Enter(Harness& h, const QString& text)
    {
        h.Memo()->clear();
        Line(h)->setText(text);
        QTest::keyClick(Line(h), Qt::Key_Return);
        return h.Lines();
    }
    // The panel's rows are read top to bottom, so the comparisons below also check their order.
    static QStringList Entries(Harness& h)
    {
        QStringList entries;
        for (int k = 0; k < Panel(h)->count(); ++k)
            entries << Panel(h)->item(k)->text();
        return entries;
    }
};

void ExpressionLineTests::focusStartsInTheLine()
{
    Harness h;
    h.Form.show();
    h.Form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.Form));
    // Once the window is active, keyboard focus must already be on the expression line without any
    // click.
    QCOMPARE(QApplication::focusWidget(), Line(h));
    // The menu's access keys still reach the menu bar.
    QTest::keyClick(Line(h), Qt::Key_E, Qt::AltModifier);
    // QTRY_VERIFY polls because the menu opens through the event loop, after keyClick returns.
    QTRY_VERIFY(Child<QMenu>(h.Form, "Edit1")->isVisible());
    // The Alt+E press must not type an "e" into the line.
    QVERIFY(Line(h)->text().isEmpty());
}

void ExpressionLineTests::echoThenResultOrError()
{
    Harness h;
    QCOMPARE(Line(h)->accessibleName(), QStringLiteral("Expression"));
    QVERIFY(!Line(h)->placeholderText().isEmpty());
    // Each entry is echoed with a ">> " prefix; a matrix result gets a "name =" line and one
    // bracketed line per row, with 0.5 written as 5.00E-01 and whole numbers written plain.
    QCOMPARE(Enter(h, "A = [1 0.5; 3 4]"), (QStringList{">> A = [1 0.5; 3 4]", "A =", "[ 1 5.00E-01 ]", "[ 3 4 ]"}));
    // A submitted line is emptied.
    QVERIFY(Line(h)->text().isEmpty());
    // det of [1 0.5; 3 4] is 1*4 - 0.5*3 = 2.5, and a scalar result is written on the same line as
    // its name.
    QCOMPARE(Enter(h, "d = det(A)"), (QStringList{">> d = det(A)", "d = 2.50E+00"}));
    // A trailing semicolon keeps the echo but suppresses the result line.
    QCOMPARE(Enter(h, "d;"), QStringList{">> d;"});
    QCOMPARE(Enter(h, "C + 1"), (QStringList{">> C + 1", "Error: unknown name 'C'"}));
    // "x = (1 +" has eight characters, so column 9 is the position just past its end, where more
    // input was expected.
    QCOMPARE(Enter(h, "x = (1 +"), (QStringList{">> x = (1 +", "Error at column 9: unexpected end of the line"}));
    // Errors go to the memo as lines, never to a message box.
    QVERIFY(h.Messages.isEmpty());
    // The line's matrix is the current matrix for the menu's commands.
    QCOMPARE(h.CurrentMatrix(), (TRows{{1, 0.5}, {3, 4}}));
}

void ExpressionLineTests::historyKeysWalkTheLinesOfThisRun()
{
    Harness h;
    QLineEdit* line = Line(h);
    Enter(h, "a = 1");
    Enter(h, "b = 2");
    // "c" is typed but not sent, so it is the text that Down must come back to.
    line->setText("c");
    // Each step is a key and the text expected after it: Up stops at the oldest entry, Down past
    // the newest brings back the unsent "c" and stays there, and Escape empties the line.
    const QList<std::pair<Qt::Key, QString>> steps = {
        {Qt::Key_Up, "b = 2"}, {Qt::Key_Up, "a = 1"}, {Qt::Key_Up, "a = 1"},
        {Qt::Key_Down, "b = 2"}, {Qt::Key_Down, "c"}, {Qt::Key_Down, "c"},
        {Qt::Key_Up, "b = 2"}, {Qt::Key_Escape, ""},
    };
    for (const auto& [key, text] : steps) {
        QTest::keyClick(line, key);
        QCOMPARE(line->text(), text);
    }
    // An empty line is no line: nothing is echoed or kept.
    QCOMPARE(Enter(h, "  "), QStringList());
    // Up still reaches "b = 2", so the blank entry was not added to the history.
    QTest::keyClick(line, Qt::Key_Up);
    QCOMPARE(line->text(), QStringLiteral("b = 2"));
}

void ExpressionLineTests::panelFollowsAssignmentsAndClear()
{
    Harness h;
    auto* dock = Child<QDockWidget>(h.Form, "Workspace");
    QCOMPARE(dock->windowTitle(), QStringLiteral("Workspace"));
    QCOMPARE(Entries(h), QStringList());
    // Both statements on the line reach the workspace; a matrix entry shows its size and a single
    // value shows "scalar".
    Enter(h, "A = eye(3); k = 2");
    QCOMPARE(Entries(h), (QStringList{"A 3 x 3", "k scalar"}));
    // A stays 3 x 3 afterwards, so the first statement's new A is not kept when a later statement
    // on the same line fails.
    Enter(h, "A = [1 2]; A + 1");  // an error changes nothing
    QCOMPARE(Entries(h), (QStringList{"A 3 x 3", "k scalar"}));
    // An expression with no assignment stores its value under "ans", here k times the 3 x 3
    // identity.
    Enter(h, "k * A");
    QCOMPARE(Entries(h), (QStringList{"A 3 x 3", "ans 3 x 3", "k scalar"}));
    // "clear k" removes only that name; a bare "clear" then empties the panel.
    Enter(h, "clear k");
    QCOMPARE(Entries(h), (QStringList{"A 3 x 3", "ans 3 x 3"}));
    Enter(h, "clear");
    QCOMPARE(Entries(h), QStringList());
}

void ExpressionLineTests::panelInsertsAndRemovesNames()
{
    Harness h;
    h.Form.show();
    // The window must be exposed so the list has item geometry for the mouse to hit.
    QVERIFY(QTest::qWaitForWindowExposed(&h.Form));
    Enter(h, "A = eye(2); k = 2;");
    QLineEdit* line = Line(h);
    line->setText("inv() * 2");
    // Position 4 lies between "inv(" and ")", which is where the double-clicked name is inserted.
    line->setCursorPosition(4);
    QListWidget* panel = Panel(h);
    // Row 0 is A, which the entries check at the end of this test also confirms.
    const QRect first = panel->visualItemRect(panel->item(0));
    // The view sees a double-click only after the press of a first click.
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(panel->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(line->text(), QStringLiteral("inv(A) * 2"));

    // Delete asks first; Cancel keeps the name, OK removes it.
    panel->setCurrentRow(1);
    // The harness answers the confirmation box with h.Answer and records it, so the test never
    // blocks.
    h.Answer = QMessageBox::Cancel;
    QTest::keyClick(panel, Qt::Key_Delete);
    QCOMPARE(h.Messages.size(), 1);
    QCOMPARE(h.Messages[0].Text, QStringLiteral("Remove the name k?"));
    QCOMPARE(Entries(h), (QStringList{"A 2 x 2", "k scalar"}));
    h.Answer = QMessageBox::Ok;
    QTest::keyClick(panel, Qt::Key_Delete);
    QCOMPARE(Entries(h), QStringList{"A 2 x 2"});
    // The removal reaches the workspace itself, not just the list.
    QCOMPARE(Enter(h, "k"), (QStringList{">> k", "Error: unknown name 'k'"}));
}

void ExpressionLineTests::menuItemShowsAndHidesThePanel()
{
    Harness h;
    h.Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.Form));
    auto* dock = Child<QDockWidget>(h.Form, "Workspace");
    QAction* item = h.Item("Workspacepanel1");
    QVERIFY(item->isCheckable());
    // The item and the dock start in step: checked and visible.
    QVERIFY(item->isChecked());
    QVERIFY(dock->isVisible());
    item->trigger();
    QVERIFY(!dock->isVisible());
    QVERIFY(!item->isChecked());
    item->trigger();
    QVERIFY(dock->isVisible());
    // Closing the dock directly, rather than through the item, must also uncheck the item.
    dock->close();
    QVERIFY(!item->isChecked());
}

void ExpressionLineTests::ansNamesTheCurrentMatrixAfterAMenuCommand()
{
    Harness h;
    h.SetMatrix({{1, 2, 3}, {4, 5, 6}});
    // Transpose turns the 2 x 3 matrix into its 3 x 2 transpose, and that result becomes ans.
    h.Run("Transpose1");
    QCOMPARE(Enter(h, "ans"), (QStringList{">> ans", "ans =", "[ 1 4 ]", "[ 2 5 ]", "[ 3 6 ]"}));
    // A command that leaves the current matrix as it was names nothing.
    Enter(h, "ans = 7;");
    // Trace leaves the current matrix unchanged, so ans keeps the 7 set from the line.
    h.Run("Trace1");
    QCOMPARE(Enter(h, "ans"), (QStringList{">> ans", "ans = 7"}));
}

void ExpressionLineTests::pastedBlocksBecomeMatrixLiterals_data()
{
    QTest::addColumn<QString>("pasted");
    // Each row gives the clipboard text and the whole line expected after it is pasted at the end
    // of "x = ".
    QTest::addColumn<QString>("line");  // after "x = "
    QTest::newRow("Octave form") << "[1 2; 3 4]"
                                 << "x = [1 2; 3 4]";
    QTest::newRow("Octave one row") << "[1 -2.5e-9 1/3]"
                                    << "x = [1 -2.5e-9 1/3]";
    // CSV with CRLF endings and a trailing newline; 1e20 keeps its written form.
    QTest::newRow("CSV") << "1,0.5\r\n-3,1e20\r\n"
                         << "x = [1 0.5; -3 1e20]";
    QTest::newRow("CSV one row") << "1,2,3\r\n"
                                 << "x = [1 2 3]";
    // When semicolons separate the fields, commas are read as decimal separators, so "2,5" becomes
    // 2.5.
    QTest::newRow("CSV decimal commas") << "1;2,5\n3;-0,1\n"
                                        << "x = [1 2.5; 3 -0.1]";
    QTest::newRow("CSV quoted") << "\"1\",\"2\"\n\"3\",\"4\"\n"
                                << "x = [1 2; 3 4]";
    QTest::newRow("tab-separated") << "1\t2\n3\t4"
                                   << "x = [1 2; 3 4]";
    QTest::newRow("tab-separated one row") << "1\t2\t3"
                                           << "x = [1 2 3]";
    // The memo's own bracketed row form is also turned back into a literal.
    QTest::newRow("Copy as Text") << "[ 1 2 ]\n[ 3 4 ]\n"
                                  << "x = [1 2; 3 4]";
    QTest::newRow("Octave over lines") << "[1 2\n 3 4]"
                                       << "x = [1 2; 3 4]";
    // Rows of unequal length make no matrix, so the lines are joined with spaces and inserted
    // unchanged.
    QTest::newRow("ragged: as it is") << "1,2\n3\n"
                                      << "x = 1,2 3";
    QTest::newRow("words: as it is") << "A = 1\nB = 2"
                                     << "x = A = 1 B = 2";
    QTest::newRow("one line: as it is") << "det(A), 2"
                                        << "x = det(A), 2";
}

void ExpressionLineTests::pastedBlocksBecomeMatrixLiterals()
{
    QFETCH(QString, pasted);
    QFETCH(QString, line);
    Harness h;
    // The paste goes after this text, so every expected line begins with "x = ".
    Line(h)->setText(QStringLiteral("x = "));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(Line(h), QKeySequence::Paste);
    QCOMPARE(Line(h)->text(), line);
    // What the Octave form and the blocks give the language reads back.
    if (line.startsWith(QStringLiteral("x = ["))) {
        QTest::keyClick(Line(h), Qt::Key_Return);
        QVERIFY2(!h.Lines().join(u' ').contains(QStringLiteral("Error")), qPrintable(h.Lines().join(u'|')));
    }
}

QTEST_MAIN(ExpressionLineTests)
#include "ExpressionLineTests.moc"
