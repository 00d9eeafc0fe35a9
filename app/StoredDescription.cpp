/*
 * Restores a component's published properties from a line-based text of "Component.Property =
 * Value" entries, read from a resource built into the program. RestoreStoredDescription makes the
 * resources available, opens the fixed resource path and passes the whole text to
 * RestoreProperties. RestoreProperties applies each matching line through the component's property
 * interface. Any failure surfaces as std::runtime_error, prefixed with the one-based line number.
 */
#include "StoredDescription.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>
#include <string>

// Resources of a static library are linked in only when initialised by name,
// which must happen outside any namespace.
static void InitialiseFormResources()
{
    Q_INIT_RESOURCE(Kelvoruse);
}

namespace {

const char* const FormDescription = ":/forms/MatrixForm.txt";

}  // namespace

void RestoreProperties(Kelvor::TComponent& Component, const QString& ComponentName,
                       const QString& Description)
{
    const QStringList lines = Description.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        const QString line = lines[k].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The prefix is built before any check so every error names the line; k counts from zero,
        // hence k + 1.
        const QString where = QStringLiteral("Stored window description, line %1: ").arg(k + 1);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const qsizetype dot = line.indexOf(QLatin1Char('.'));
        // The first '.' must come before the first '='. For "Form.Size = 1.5" the dot is at 4 and
        // '=' at 10, so it passes. "Size = 1.5" has its dot at 8 and '=' at 5, so it is refused.
        // This check runs before the component name is compared, so malformed lines of other
        // components also throw.
        if (equals < 0 || dot < 0 || dot > equals)
            throw std::runtime_error(
                (where + QStringLiteral("expected Component.Property = Value")).toStdString());
        if (line.left(dot).trimmed() != ComponentName)
            continue;
        const std::string name = line.mid(dot + 1, equals - dot - 1).trimmed().toStdString();
        // Everything after the first '=' is the value, so a value may itself hold '=' or '.'.
        const std::string value = line.mid(equals + 1).trimmed().toStdString();
        if (!Component.HasProperty(name))
            throw std::runtime_error((where + QStringLiteral("unknown property ")).toStdString() + name);
        try {
            Component.SetPropertyText(name, value);
        } catch (const std::exception& e) {
            throw std::runtime_error(where.toStdString() + e.what());
        }
    }
}

void RestoreStoredDescription(Kelvor::TComponent& Component, const QString& ComponentName)
{
    // Must run before the QFile below opens the ":/" path.
    InitialiseFormResources();
    QFile file(QString::fromLatin1(FormDescription));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(std::string("Cannot open file ") + FormDescription);
    RestoreProperties(Component, ComponentName, QString::fromUtf8(file.readAll()));
}
