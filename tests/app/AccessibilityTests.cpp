// What screen readers and automation tools find in the main window and the
// dialogs: a name (and where it helps, a description) on every window,
// control and menu, and a status line that reads as a status bar.
#include <QtTest>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <memory>

#include "Entmat.h"
#include "WindowHarness.h"

class AccessibilityTests : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyWidgetHasAName_data();
    void everyWidgetHasAName();
    void menuItemsAreNamedAfterTheirCaptions();
    void statusLineReadsAsAStatusBar();

private:
    std::unique_ptr<Harness> FWindow;
};

namespace {

QString AccessibleText(QObject* object, QAccessible::Text kind)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(kind) : QString();
}

// The widgets a user meets in the window: the window, the widgets shown in
// it, and its menus. Qt's scroll-area plumbing (viewports and scroll-bar
// containers, named "qt_...") is left out: it carries no control of its own.
QList<QWidget*> OwnWidgets(QWidget* window)
{
    QList<QWidget*> widgets{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->objectName().startsWith(QLatin1String("qt_")) &&
            (w->isVisibleTo(window) || qobject_cast<QMenu*>(w)))
            widgets << w;
    return widgets;
}

QString Identify(const QWidget* w)
{
    return QStringLiteral("%1 '%2' in %3")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->window()->objectName());
}

}  // namespace

void AccessibilityTests::initTestCase()
{
    FWindow = std::make_unique<Harness>();
    // The grid dialog with cells, and its note shown after an oversized paste.
    TEnterMatDlg& grid = *Child<TEnterMatDlg>(FWindow->Form, QStringLiteral("EnterMatDlg"));
    grid.Prepare(2, 3);
    grid.MatrixGrid->PasteText(grid.MatrixGrid->CellEditor(1, 1), QStringLiteral("1 2 3 4"));
    QVERIFY(grid.PasteNote->isVisibleTo(&grid));
}

// Every widget has a name; every one has a description as well except a
// label that names itself by its text.
void AccessibilityTests::everyWidgetHasAName_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "MatrixForm";
    QTest::newRow("dimensions") << "DimensionDlg";
    QTest::newRow("grid") << "EnterMatDlg";
    QTest::newRow("accuracy") << "AccuracyDlg";
    QTest::newRow("about") << "AboutKelvorBox";
}

void AccessibilityTests::everyWidgetHasAName()
{
    QFETCH(QString, window);
    TMatrixForm& form = FWindow->Form;
    QWidget* w = window == form.objectName() ? &form : form.findChild<QWidget*>(window);
    QVERIFY(w);
    const QList<QWidget*> widgets = OwnWidgets(w);
    QVERIFY(widgets.size() > 3);
    for (QWidget* widget : widgets) {
        QVERIFY2(!AccessibleText(widget, QAccessible::Name).isEmpty(), qPrintable(Identify(widget)));
        auto* label = qobject_cast<QLabel*>(widget);
        if (!label || label->text().isEmpty())
            QVERIFY2(!AccessibleText(widget, QAccessible::Description).isEmpty(),
                     qPrintable(Identify(widget)));
    }
}

void AccessibilityTests::menuItemsAreNamedAfterTheirCaptions()
{
    const QList<QMenu*> menus = FWindow->Form.findChildren<QMenu*>();
    QCOMPARE(menus.size(), 9);
    int items = 0;
    for (QMenu* menu : menus) {
        QCOMPARE(AccessibleText(menu, QAccessible::Name), menu->title().remove(QLatin1Char('&')));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(iface->childCount(), menu->actions().size());
        for (int k = 0; k < iface->childCount(); ++k) {
            QAccessibleInterface* item = iface->child(k);
            auto* action = qobject_cast<QAction*>(item->object());
            QVERIFY(action);
            if (action->isSeparator())
                continue;
            QCOMPARE(item->text(QAccessible::Name), action->text().remove(QLatin1Char('&')));
            ++items;
        }
    }
    QCOMPARE(items, 52);  // every item of the six menus and the three submenus
    QCOMPARE(AccessibleText(Child<QMenu>(FWindow->Form, QStringLiteral("Edit1")), QAccessible::Name), "Edit");
}

// Its name is the hint it shows, as a status bar's is its message; with no
// hint it is the status line.
void AccessibilityTests::statusLineReadsAsAStatusBar()
{
    TMatrixForm& form = FWindow->Form;
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(Child<TStatusLine>(form, QStringLiteral("Statusline")));
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StatusBar);
    form.UpdateStatusline(QString());
    QCOMPARE(iface->text(QAccessible::Name), "Status line");
    QCOMPARE(iface->text(QAccessible::Description), "Hint of the highlighted menu item");
    form.UpdateStatusline(QStringLiteral("Enter a new matrix"));
    QCOMPARE(Child<TStatusLine>(form, QStringLiteral("Statusline"))->text(), "Enter a new matrix");
    QCOMPARE(iface->text(QAccessible::Name), "Enter a new matrix");
    QCOMPARE(iface->text(QAccessible::Value), "Enter a new matrix");
    form.UpdateStatusline(QString());
    QCOMPARE(iface->text(QAccessible::Name), "Status line");
}

QTEST_MAIN(AccessibilityTests)
#include "AccessibilityTests.moc"
