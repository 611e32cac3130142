#pragma once

#include "kernel/data/values/collection.h"

namespace core {

/// A handler in a LinkGroup.
class LinkObject : public SystemObject {
public:
    /// False refuses the code and stops the chain.
    virtual bool execLink(int /*code*/) { return false; }
};

/// A chain of handlers that run in order until one refuses.
class LinkGroup : public SystemObject {
public:
    void insertLink(std::unique_ptr<LinkObject> link) { links_.insert(std::move(link)); }

    /// An index out of range stands for the nearer end.
    void insertLink(int index, std::unique_ptr<LinkObject> link)
    {
        links_.atInsert(std::max(index, 0), std::move(link));
    }

    [[nodiscard]] int getLinkCount() const { return links_.getCount(); }
    [[nodiscard]] LinkObject* getLink(int index) const { return links_.at(index); }
    bool deleteLink(int index) { return links_.atRemove(index) != nullptr; }

    /// True when no handler refused.
    bool execLinks(int code)
    {
        return !links_.firstThat([code](LinkObject& link) { return !link.execLink(code); });
    }

private:
    SystemCollection<LinkObject> links_;
};

}  // namespace core
