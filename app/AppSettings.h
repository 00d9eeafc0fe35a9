// The settings kept between runs: one typed read and write per setting, over
// a settings store (QSettings under the program's organisation and name, or
// a test's own file). Reading never fails: a missing, damaged or unreadable
// value reads as nothing, and the caller keeps its default, so a new user
// and a damaged file both start as the program always has. Without a store
// nothing is read or kept.
//
// A new setting adds a key below and its pair of functions.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

class TAppSettings {
public:
    explicit TAppSettings(std::unique_ptr<QSettings> Store);
    ~TAppSettings();

    // The engine's MatrixAccuracy, as the Accuracy command set it.
    std::optional<int> Accuracy() const;
    void SetAccuracy(int Value);
    // The output's font and background colour.
    std::optional<QFont> Font() const;
    void SetFont(const QFont& Value);
    std::optional<QColor> Background() const;
    void SetBackground(const QColor& Value);
    // The main window's geometry as QWidget::saveGeometry gives it.
    std::optional<QByteArray> Geometry() const;
    void SetGeometry(const QByteArray& Value);
    // Edit > Fractions, and the Show steps choice (0 Off, 1 Operations, 2
    // Operations and matrices).
    std::optional<bool> Fractions() const;
    void SetFractions(bool Value);
    std::optional<int> StepsChoice() const;
    void SetStepsChoice(int Value);
    // Whether the Workspace panel shows.
    std::optional<bool> WorkspacePanelVisible() const;
    void SetWorkspacePanelVisible(bool Value);
    // The expression line's history, oldest first: its last HistoryLimit
    // lines are kept.
    static constexpr qsizetype HistoryLimit = 200;
    std::optional<QStringList> ExpressionHistory() const;
    void SetExpressionHistory(const QStringList& Value);

private:
    // The stored value of a key, or nothing when there is no store, the
    // store could not be read, or the key is missing.
    std::optional<QVariant> Value(const QString& Key) const;
    // A stored "true" or "false"; anything else reads as nothing.
    std::optional<bool> Flag(const QString& Key) const;
    void SetValue(const QString& Key, const QVariant& Value);

    std::unique_ptr<QSettings> FStore;
};
