/*
 * Stores each setting under its own key through two private helpers. Value hands back a key's
 * QVariant only when a store exists, reports no error and holds the key; SetValue writes and syncs
 * at once. Each getter parses its value back, checks its form and range, and returns nothing
 * otherwise. Each setter writes the form its getter parses, such as a font string or a colour
 * name.
 */
#include "AppSettings.h"

#include <QSettings>

#include <algorithm>
#include <limits>

namespace {

const QString AccuracyKey = QStringLiteral("Engine/Accuracy");
const QString FontKey = QStringLiteral("Output/Font");
const QString BackgroundKey = QStringLiteral("Output/Background");
const QString GeometryKey = QStringLiteral("Window/Geometry");
const QString WorkspacePanelKey = QStringLiteral("Window/WorkspacePanel");
const QString HistoryKey = QStringLiteral("Expression/History");
const QString FractionsKey = QStringLiteral("Output/Fractions");
const QString StepsKey = QStringLiteral("Output/Steps");

}  // namespace

TAppSettings::TAppSettings(std::unique_ptr<QSettings> Store) : FStore(std::move(Store)) {}

TAppSettings::~TAppSettings() = default;

std::optional<QVariant> TAppSettings::Value(const QString& Key) const
{
    // A store that reported an error, such as a file it could not parse, yields nothing for every
    // key.
    if (!FStore || FStore->status() != QSettings::NoError || !FStore->contains(Key))
        return std::nullopt;
    return FStore->value(Key);
}

void TAppSettings::SetValue(const QString& Key, const QVariant& Value)
{
    if (FStore) {
        FStore->setValue(Key, Value);
        // Each write is synced at once, so it reaches permanent storage without waiting for the
        // store to be destroyed.
        FStore->sync();
    }
}

// The accuracy is a 16-bit engine field.
std::optional<int> TAppSettings::Accuracy() const
{
    const std::optional<QVariant> stored = Value(AccuracyKey);
    bool ok = false;
    // The value is read as text so that an INI string and a stored number both parse; "12abc"
    // fails the parse, and 40000 lies outside -32768..32767, so both read as nothing.
    const int value = stored ? stored->toString().toInt(&ok) : 0;
    if (!ok || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return value;
}

void TAppSettings::SetAccuracy(int Value)
{
    SetValue(AccuracyKey, Value);
}

std::optional<QFont> TAppSettings::Font() const
{
    const std::optional<QVariant> stored = Value(FontKey);
    QFont font;
    if (!stored || !font.fromString(stored->toString()))
        return std::nullopt;
    return font;
}

void TAppSettings::SetFont(const QFont& Value)
{
    SetValue(FontKey, Value.toString());
}

std::optional<QColor> TAppSettings::Background() const
{
    const std::optional<QVariant> stored = Value(BackgroundKey);
    const QString name = stored ? stored->toString() : QString();
    // An empty or missing name fails this check too, so no separate test is needed.
    if (!QColor::isValidColorName(name))
        return std::nullopt;
    return QColor::fromString(name);
}

void TAppSettings::SetBackground(const QColor& Value)
{
    // Colours are written as #AARRGGBB, so the alpha channel survives the round trip.
    SetValue(BackgroundKey, Value.name(QColor::HexArgb));
}

std::optional<QByteArray> TAppSettings::Geometry() const
{
    const std::optional<QVariant> stored = Value(GeometryKey);
    if (!stored || !stored->canConvert<QByteArray>())
        return std::nullopt;
    return stored->toByteArray();
}

void TAppSettings::SetGeometry(const QByteArray& Value)
{
    SetValue(GeometryKey, Value);
}

std::optional<bool> TAppSettings::Flag(const QString& Key) const
{
    const std::optional<QVariant> stored = Value(Key);
    const QString text = stored ? stored->toString() : QString();
    // Case counts: "True", "1" or "yes" all read as nothing.
    if (text != QLatin1String("true") && text != QLatin1String("false"))
        return std::nullopt;
    return text == QLatin1String("true");
}

std::optional<bool> TAppSettings::WorkspacePanelVisible() const
{
    return Flag(WorkspacePanelKey);
}

std::optional<bool> TAppSettings::Fractions() const
{
    return Flag(FractionsKey);
}

void TAppSettings::SetFractions(bool Value)
{
    SetValue(FractionsKey, Value);
}

std::optional<int> TAppSettings::StepsChoice() const
{
    const std::optional<QVariant> stored = Value(StepsKey);
    bool ok = false;
    const int choice = stored ? stored->toString().toInt(&ok) : 0;
    // Only 0, 1 and 2 pass; "3" or "-1" reads as nothing.
    if (!ok || choice < 0 || choice > 2)
        return std::nullopt;
    return choice;
}

void TAppSettings::SetStepsChoice(int Value)
{
    SetValue(StepsKey, Value);
}

void TAppSettings::SetWorkspacePanelVisible(bool Value)
{
    SetValue(WorkspacePanelKey, Value);
}

// A list, or one line (a list of one reads back as its line); anything else
// is damaged. Only lines without a line break are lines of the history.
std::optional<QStringList> TAppSettings::ExpressionHistory() const
{
    const std::optional<QVariant> stored = Value(HistoryKey);
    if (!stored)
        return std::nullopt;
    QStringList lines;
    if (stored->typeId() == QMetaType::QStringList)
        lines = stored->toStringList();
    else if (stored->typeId() == QMetaType::QString)
        lines = QStringList{stored->toString()};
    else
        return std::nullopt;
    // One blank line, or one line holding a line break, rejects the whole history instead of being
    // dropped.
    for (const QString& line : lines)
        if (line.trimmed().isEmpty() || line.contains(u'\n') || line.contains(u'\r'))
            return std::nullopt;
    // Keeps the newest lines: 250 stored lines give mid(50), the last 200; 30 give mid(0), all of
    // them.
    return lines.mid(std::max<qsizetype>(0, lines.size() - HistoryLimit));
}

void TAppSettings::SetExpressionHistory(const QStringList& Value)
{
    // The same cut on writing, so the store never holds more than HistoryLimit lines.
    SetValue(HistoryKey, Value.mid(std::max<qsizetype>(0, Value.size() - HistoryLimit)));
}
