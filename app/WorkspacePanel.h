// The "Workspace" dock: every name of the expression language's workspace
// with its size ("A 3 x 3", "k scalar"), following each change.
// Double-click hands a name on; Delete removes the selected name once
// Confirm agrees.
#pragma once

#include <QDockWidget>

#include <functional>

#include "Workspace.h"

class QListWidget;

class TWorkspacePanel : public QDockWidget {
    Q_OBJECT

public:
    TWorkspacePanel(Language::TWorkspace& Workspace, std::function<bool(const QString& Name)> Confirm,
                    QWidget* parent = nullptr);

    QListWidget* List() const { return FList; }
    // With Fractions checked the list marks the names that hold exact values.
    void SetMarkExact(bool On);

signals:
    void NameChosen(const QString& Name);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Refresh();
    QString SelectedName() const;

    Language::TWorkspace& FWorkspace;
    std::function<bool(const QString&)> FConfirm;
    QListWidget* FList = nullptr;
    bool FMarkExact = false;
};
