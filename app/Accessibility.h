// What screen readers and automation tools read: names and descriptions of
// the controls, and the main window's status line.
#pragma once

#include <QLabel>
#include <QString>

class QAbstractScrollArea;
class QWidget;

// Sets the accessible name and description of a control.
void Describe(QWidget* widget, const QString& name, const QString& description);

// Names the scroll bars of an area after it ("Output, vertical scroll bar").
void DescribeScrollBars(QAbstractScrollArea* area, const QString& areaName);

// The main window's status line, which shows the hint of the highlighted
// menu item. Assistive tools meet it as a status bar whose name is the hint
// shown ("Status line" while there is none), and hear each new hint as a
// change of that name, as toolkits announce their status bars.
class TStatusLine : public QLabel {
    Q_OBJECT
public:
    explicit TStatusLine(QWidget* parent = nullptr);

    void ShowHint(const QString& hint);
};
