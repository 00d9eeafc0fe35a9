// The window's stored description, from which the engine's published
// properties are restored at start-up.
#pragma once

#include <QString>

#include "Kelvor.h"

// Restores published properties of `Component` from a stored description:
// one "Component.Property = Value" per line; blank lines and lines starting
// with '#' are skipped, and lines for other components are ignored. Throws
// std::runtime_error naming the line for a malformed line, an unknown
// property or a value the property cannot hold.
void RestoreProperties(Kelvor::TComponent& Component, const QString& ComponentName,
                       const QString& Description);

// Restores `Component` from the description stored with the program.
// Throws std::runtime_error when it cannot be read or restored.
void RestoreStoredDescription(Kelvor::TComponent& Component, const QString& ComponentName);
