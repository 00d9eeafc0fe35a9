/*
 * Names controls for assistive tools and gives the status line its own accessible interface.
 * TStatusLine's constructor installs a factory that QAccessible asks for each object's interface.
 * ShowHint changes the label's text and announces a NameChanged event, which that interface
 * answers with the new text.
 */
#include "Accessibility.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

void Describe(QWidget* widget, const QString& name, const QString& description)
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

void DescribeScrollBars(QAbstractScrollArea* area, const QString& areaName)
{
    // The area's name is lowercased inside the description: "Output" gives "Scrolls output up and
    // down".
    Describe(area->verticalScrollBar(), areaName + QStringLiteral(", vertical scroll bar"),
             QStringLiteral("Scrolls ") + areaName.toLower() + QStringLiteral(" up and down"));
    Describe(area->horizontalScrollBar(), areaName + QStringLiteral(", horizontal scroll bar"),
             QStringLiteral("Scrolls ") + areaName.toLower() + QStringLiteral(" left and right"));
}

namespace {

class TStatusLineAccessible : public QAccessibleWidget {
public:
    explicit TStatusLineAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override
    {
        // The cast holds because StatusLineFactory builds this interface only for a TStatusLine,
        // which is a QLabel.
        const QString hint = static_cast<const QLabel*>(widget())->text();
        // With no hint the base class answers, which gives the name "Status line" set in the
        // constructor.
        if ((t == QAccessible::Name || t == QAccessible::Value) && !hint.isEmpty())
            return hint;
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* StatusLineFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TStatusLine") && object && object->isWidgetType())
        return new TStatusLineAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

TStatusLine::TStatusLine(QWidget* parent) : QLabel(parent)
{
    QAccessible::installFactory(StatusLineFactory);  // once: a second install is ignored
    Describe(this, QStringLiteral("Status line"), QStringLiteral("Hint of the highlighted menu item"));
}

void TStatusLine::ShowHint(const QString& hint)
{
    // An unchanged hint returns early, so tools hear no repeated name change.
    if (hint == text())
        return;
    setText(hint);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}
