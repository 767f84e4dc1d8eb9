#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace BaseStruct {

/**
 * One node of a tree: it owns its children, in the order they were added, and shares its
 * payload. Destruction is iterative, so a tree of any depth can be freed.
 */
template<class T>
class Tree
{
public:
    Tree() = default;
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;
    ~Tree()
    {
        // Move every descendant into one flat list before it dies, so no destructor recurses.
        std::vector<std::unique_ptr<Tree>> doomed = std::move(m_children);
        while (!doomed.empty()) {
            std::unique_ptr<Tree> node = std::move(doomed.back());
            doomed.pop_back();
            for (auto &child : node->m_children)
                doomed.push_back(std::move(child));
            node->m_children.clear();
        }
    }

    /** Appends a new child holding payload and returns it (owned by this node). */
    Tree *AddChild(std::shared_ptr<T> payload)
    {
        auto child = std::make_unique<Tree>();
        child->m_parent = this;
        child->m_payload = std::move(payload);
        m_children.push_back(std::move(child));
        return m_children.back().get();
    }

    Tree *Parent() const { return m_parent; }
    const std::shared_ptr<T> &Payload() const { return m_payload; }
    const std::vector<std::unique_ptr<Tree>> &Children() const { return m_children; }

private:
    Tree *m_parent = nullptr; // not owned
    std::shared_ptr<T> m_payload;
    std::vector<std::unique_ptr<Tree>> m_children;
};

} // namespace BaseStruct
