/*
 * Keeps named values in a map ordered by name, so Names and Listing come out sorted. Set, Remove,
 * Clear and Apply change the map and then call Changed, which runs every listener in the order it
 * was added. Apply folds a whole line's changes into a single notification. Remove, Clear and
 * Apply skip it when nothing changed.
 */
#include "Workspace.h"

namespace Language {

const TValue* TWorkspace::Find(const std::string& Name) const
{
    const auto found = FValues.find(Name);
    // Points into the map; it stays valid while the name is not erased and the map is not cleared.
    return found == FValues.end() ? nullptr : &found->second;
}

std::vector<std::string> TWorkspace::Names() const
{
    std::vector<std::string> names;
    names.reserve(FValues.size());
    for (const auto& [name, value] : FValues)
        names.push_back(name);
    return names;
}

std::vector<std::string> TWorkspace::Listing(bool MarkExact) const
{
    std::vector<std::string> lines;
    lines.reserve(FValues.size());
    for (const auto& [name, value] : FValues)
        lines.push_back(Entry(name, value, MarkExact));
    return lines;
}

std::string TWorkspace::Entry(const std::string& Name, const TValue& Value, bool MarkExact)
{
    const std::string entry = Name + (Value.IsScalar() ? " scalar" : " " + Value.SizeText());
    // " exact" is added only when the caller asks for it and the value carries an exact form.
    return MarkExact && Value.Exact ? entry + " exact" : entry;
}

void TWorkspace::Set(const std::string& Name, TValue Value)
{
    FValues.insert_or_assign(Name, std::move(Value));
    // Notifies even when the new value equals the old one.
    Changed();
}

bool TWorkspace::Remove(const std::string& Name)
{
    // An unknown name changes nothing, so no listener runs.
    if (FValues.erase(Name) == 0)
        return false;
    Changed();
    return true;
}

void TWorkspace::Clear()
{
    if (FValues.empty())
        return;
    FValues.clear();
    Changed();
}

void TWorkspace::Apply(bool ClearAll, std::map<std::string, std::optional<TValue>> Changes)
{
    // Clearing counts as a change only when something was there to clear.
    bool changed = ClearAll && !FValues.empty();
    if (ClearAll)
        FValues.clear();
    for (auto& [name, value] : Changes) {
        if (value)
            FValues.insert_or_assign(name, std::move(*value));
        else if (FValues.erase(name) == 0)
            continue;
        changed = true;
    }
    if (changed)
        Changed();
}

void TWorkspace::Changed() const
{
    // Listeners run in the order they were added, after the map already holds the new state.
    for (const TListener& listener : FListeners)
        listener();
}

}  // namespace Language
