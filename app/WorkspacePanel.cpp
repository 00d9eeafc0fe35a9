/*
 * A dock listing the workspace's names. The list is rebuilt from scratch whenever the workspace
 * notifies its listeners or exact marking is switched. Each item shows TWorkspace::Entry text and
 * keeps the bare name under Qt::UserRole. Double-click, reselection and Delete all read that role.
 * Delete is caught by an event filter on the list and removes a name only once the confirmation
 * callback returns true.
 */
#include "WorkspacePanel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QListWidget>

#include "Accessibility.h"

namespace {

// The toolkit's dock reports its title alone; the panel also tells what it
// holds.
QAccessibleInterface* PanelFactory(const QString& className, QObject* object)
{
    // Consulted for every accessible object; returning null for any other class leaves the default
    // interface in place.
    if (className == QLatin1String("TWorkspacePanel") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    return nullptr;
}

}  // namespace

TWorkspacePanel::TWorkspacePanel(Language::TWorkspace& Workspace, std::function<bool(const QString&)> Confirm,
                                 QWidget* parent)
    : QDockWidget(QStringLiteral("Workspace"), parent), FWorkspace(Workspace), FConfirm(std::move(Confirm))
{
    setObjectName(QStringLiteral("Workspace"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    QAccessible::installFactory(PanelFactory);  // once: a second install is ignored
    Describe(this, QStringLiteral("Workspace panel"),
             QStringLiteral("The names that the expression line assigns, with their sizes"));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("WorkspaceList"));
    Describe(FList, QStringLiteral("Workspace"),
             QStringLiteral("The names of the expression line with their sizes; double-click inserts a name, "
                            "Delete removes it"));
    FList->installEventFilter(this);
    setWidget(FList);
    connect(FList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit NameChosen(item->data(Qt::UserRole).toString()); });
    // Every workspace change rebuilds the list through this listener.
    FWorkspace.AddListener([this] { Refresh(); });
    Refresh();
}

void TWorkspacePanel::Refresh()
{
    // The selected name is captured before clear() so the same name is made current again after
    // the rebuild; a name that vanished leaves no current item.
    const QString selected = SelectedName();
    FList->clear();
    for (const std::string& name : FWorkspace.Names()) {
        auto* item = new QListWidgetItem(
            QString::fromStdString(Language::TWorkspace::Entry(name, *FWorkspace.Find(name), FMarkExact)), FList);
        item->setData(Qt::UserRole, QString::fromStdString(name));
        if (item->data(Qt::UserRole).toString() == selected)
            FList->setCurrentItem(item);
    }
}

void TWorkspacePanel::SetMarkExact(bool On)
{
    // Refreshed at once so every entry's text reflects the new marking.
    FMarkExact = On;
    Refresh();
}

QString TWorkspacePanel::SelectedName() const
{
    const QListWidgetItem* item = FList->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

bool TWorkspacePanel::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FList && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        const QString name = SelectedName();
        if (!name.isEmpty() && FConfirm(name))
            FWorkspace.Remove(name.toStdString());
        // Delete is consumed even with nothing selected or when declined, so the list itself never
        // sees the key.
        return true;
    }
    return QDockWidget::eventFilter(watched, e);
}
