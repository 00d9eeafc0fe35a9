/*
 * Keeps an ownership tree and a list of named properties for each component. A component registers
 * with its owner when constructed, and deleting it first deletes everything it owns. Properties
 * are kept in the order they were published and looked up by linear search on their names; the
 * text get and set calls go through that lookup.
 */
#include "Component.h"

#include <algorithm>
#include <stdexcept>

namespace Kelvor {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    // Owned components unlink themselves from FComponents as they go.
    while (!FComponents.empty())
        delete FComponents.back();
    // Each owned child deleted above runs this step against this object's list, so the back entry
    // disappears and the while loop ends.
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

std::vector<std::string> TComponent::PropertyNames() const
{
    std::vector<std::string> names;
    for (const auto& p : FProperties)
        names.push_back(p.Name);
    return names;
}

bool TComponent::HasProperty(const std::string& name) const
{
    return std::any_of(FProperties.begin(), FProperties.end(),
                       [&](const TProperty& p) { return p.Name == name; });
}

const TComponent::TProperty& TComponent::Find(const std::string& name) const
{
    for (const auto& p : FProperties)
        if (p.Name == name)
            return p;
    // An unknown name throws, so the text get and set calls throw as well. When names repeat, the
    // first one published wins.
    throw std::invalid_argument("Unknown property '" + name + "'");
}

void TComponent::SetPropertyText(const std::string& name, const std::string& value)
{
    Find(name).Write(value);
}

std::string TComponent::GetPropertyText(const std::string& name) const
{
    return Find(name).Read();
}

void TComponent::Publish(TProperty property)
{
    FProperties.push_back(std::move(property));
}

}  // namespace Kelvor
