// A small component base: ownership (an owner destroys what it owns) and a
// table of published properties that a host writes and reads by name as text,
// which is how a host's stored window description restores them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Kelvor {

class TComponent {
public:
    explicit TComponent(TComponent* AOwner);
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const noexcept { return FOwner; }
    const std::vector<TComponent*>& Components() const noexcept { return FComponents; }

    // Published properties, in the order they were published.
    std::vector<std::string> PropertyNames() const;
    bool HasProperty(const std::string& name) const;
    // Throws std::invalid_argument for an unknown name or a value the
    // property cannot hold; the property keeps its value then.
    void SetPropertyText(const std::string& name, const std::string& value);
    std::string GetPropertyText(const std::string& name) const;

protected:
    struct TProperty {
        std::string Name;
        std::function<std::string()> Read;
        std::function<void(const std::string&)> Write;
    };
    void Publish(TProperty property);

private:
    const TProperty& Find(const std::string& name) const;

    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    std::vector<TProperty> FProperties;
};

}  // namespace Kelvor
