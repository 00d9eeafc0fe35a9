/// @file
/// A small component base: ownership (an owner destroys what it owns) and a
/// table of published properties that a host writes and reads by name as text,
/// which is how a host's stored window description restores them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "KelvorExport.h"

namespace KELVOR_EXPORT Kelvor {

/// The component base: an owner and the components it owns, and the table
/// of published properties.
class TComponent {
public:
    /// A component owned by AOwner, which destroys it, or by no one when
    /// AOwner is null.
    explicit TComponent(TComponent* AOwner);
    /// Destroys every component this one owns, and leaves its owner's list.
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;             ///< Components are not copied.
    TComponent& operator=(const TComponent&) = delete;  ///< Components are not copied.

    /// The owner, or null.
    TComponent* Owner() const noexcept { return FOwner; }
    /// The components this one owns, in the order they were created.
    const std::vector<TComponent*>& Components() const noexcept { return FComponents; }

    /// Published properties, in the order they were published.
    std::vector<std::string> PropertyNames() const;
    /// Whether a property of this name is published.
    bool HasProperty(const std::string& name) const;
    /// Writes the property from its text: an Integer in decimal, an
    /// enumeration as its name.
    /// Throws std::invalid_argument for an unknown name or a value the
    /// property cannot hold; the property keeps its value then.
    void SetPropertyText(const std::string& name, const std::string& value);
    /// The property's value as text, as SetPropertyText reads it. Throws
    /// std::invalid_argument for an unknown name.
    std::string GetPropertyText(const std::string& name) const;

protected:
    /// A published property: its name, and how its value is read and
    /// written as text.
    struct TProperty {
        std::string Name;                   ///< The name hosts use.
        std::function<std::string()> Read;  ///< The value as text.
        /// Sets the value from text; throws std::invalid_argument.
        std::function<void(const std::string&)> Write;
    };
    /// Adds a property to the table, after those published before.
    void Publish(TProperty property);

private:
    const TProperty& Find(const std::string& name) const;

    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    std::vector<TProperty> FProperties;
};

}  // namespace Kelvor
