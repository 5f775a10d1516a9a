#pragma once
// The data behind the folder tree control: nodes in the order they were added (positions are
// 1-based, as the tree's node collection counts them), each with key, text, image key and parent.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace jx {

struct TreeNode {
    std::string Key;
    std::string Text;
    std::string Image;      // key in the tree's image list
    std::string ParentKey;  // "" for a top-level node
    bool Expanded = false;
    bool Selected = false;
    bool Sorted = false;  // children shown ordered by text
};

// Told about every change so a view can follow the model; the model works without one.
class TreeModelListener {
public:
    virtual ~TreeModelListener() = default;
    virtual void NodeAdded(const TreeNode& node) = 0;
    // Sent before the node and its subtree go.
    virtual void NodeRemoving(const TreeNode& node) = 0;
    // Text, expanded, selected or sorted state changed.
    virtual void NodeChanged(const TreeNode& node) = 0;
    virtual void TreeCleared() = 0;
};

class TreeModel {
public:
    // Adds a node as the last child of parentKey ("" for top level) and returns its position.
    // Throws std::invalid_argument for a key already present or a parent that is not.
    int Add(const std::string& parentKey, const std::string& key, const std::string& text,
            const std::string& image);
    // Removes the node with its subtree; false when there is no such node.
    bool Remove(const std::string& key);
    // Removes every child of the node with their subtrees; false when there is no such node.
    bool RemoveChildren(const std::string& key);
    void RemoveAt(int position);
    void Clear();

    int Count() const { return static_cast<int>(nodes_.size()); }
    // Position of the node with that key, 0 when there is none.
    int Find(const std::string& key) const;
    bool Exists(const std::string& key) const { return Find(key) != 0; }
    const TreeNode& Node(int position) const;
    const TreeNode& NodeByKey(const std::string& key) const;

    // Children in display order: by text when the parent keeps them sorted, else as added.
    std::vector<const TreeNode*> Children(const std::string& key) const;
    int ChildCount(const std::string& key) const;
    // "" when the node has no children.
    std::string FirstChild(const std::string& key) const;
    // Every node in display order, parents before their children.
    std::vector<const TreeNode*> InTreeOrder() const;

    void SetText(const std::string& key, const std::string& text);
    void SetExpanded(const std::string& key, bool expanded);
    // Selecting a node clears the selection of every other node.
    void SetSelected(const std::string& key, bool selected);
    void SetSorted(const std::string& key, bool sorted);
    // "" when no node is selected.
    std::string SelectedKey() const;

    // The node a drag would drop on; "" for none.
    std::string DropHighlight;

    void SetListener(TreeModelListener* listener) { listener_ = listener; }

private:
    TreeNode& mutableNode(const std::string& key);
    void reindex();
    void eraseMarked();
    void collectSubtree(const std::string& key, std::vector<std::string>& out) const;
    void appendInTreeOrder(const std::string& key, std::vector<const TreeNode*>& out) const;

    std::vector<TreeNode> nodes_;
    std::unordered_map<std::string, std::size_t> index_;  // key -> position - 1
    std::unordered_map<std::string, std::vector<std::string>> children_;  // parent key -> child keys as added
    TreeModelListener* listener_ = nullptr;
};

}  // namespace jx
