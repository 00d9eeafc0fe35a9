// The named values that lines assign and read, with a notification after
// every change so that a panel can follow them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Value.h"

namespace Language {

class TWorkspace {
public:
    using TListener = std::function<void()>;

    const TValue* Find(const std::string& Name) const;
    bool Contains(const std::string& Name) const { return Find(Name) != nullptr; }
    std::size_t Size() const noexcept { return FValues.size(); }
    // Sorted by name.
    std::vector<std::string> Names() const;
    // One entry per name, sorted: "A 3 x 3", "k scalar"; with MarkExact (in
    // Fractions mode) a value with its exact form adds " exact": "A 3 x 3 exact".
    std::vector<std::string> Listing(bool MarkExact = false) const;
    static std::string Entry(const std::string& Name, const TValue& Value, bool MarkExact = false);

    // Each notifies the listeners once when it changed something.
    void Set(const std::string& Name, TValue Value);
    bool Remove(const std::string& Name);
    void Clear();
    // A line's changes at once: everything cleared first when ClearAll, then
    // each name set to its value or removed (no value).
    void Apply(bool ClearAll, std::map<std::string, std::optional<TValue>> Changes);

    // Called after every change; the listener reads the workspace itself.
    void AddListener(TListener Listener) { FListeners.push_back(std::move(Listener)); }

private:
    void Changed() const;

    std::map<std::string, TValue> FValues;
    std::vector<TListener> FListeners;
};

}  // namespace Language
