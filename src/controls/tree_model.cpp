/*
 * Keeps the nodes of a tree in one flat vector in the order they were added. index_ maps a key to
 * its slot in that vector, and children_ maps a parent key to its child keys, with "" as the
 * parent of the top level. Adding and removing must change all three together, since lookups by
 * key trust the slots in index_. Display order is not stored: Children works it out at each call,
 * and the tree walk builds on Children. A listener, when set, hears of each change.
 */
#include "controls/tree_model.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace jx {
namespace {

// Tree controls sort children by text without regard to case.
bool TextBefore(const std::string& a, const std::string& b) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes. The order is by single bytes, with a shorter text before a longer
    // one it begins.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

int TreeModel::Add(const std::string& parentKey, const std::string& key, const std::string& text,
                   const std::string& image) {
    // Both checks come before any change, so a throw leaves the tree as it was. An empty key is
    // refused because "" stands for the top level.
    if (key.empty() || index_.count(key)) throw std::invalid_argument("Key is not unique in collection");
    if (!parentKey.empty() && !index_.count(parentKey)) throw std::invalid_argument("Element not found");
    TreeNode n;
    n.Key = key;
    n.Text = text;
    n.Image = image;
    n.ParentKey = parentKey;
    // Growing the vector can move the nodes, so pointers and references handed out earlier do not
    // survive an Add.
    nodes_.push_back(std::move(n));
    index_[key] = nodes_.size() - 1;
    children_[parentKey].push_back(key);
    // Told last, when the node can already be found by key and among its parent's children.
    if (listener_) listener_->NodeAdded(nodes_.back());
    return Count();
}

void TreeModel::collectSubtree(const std::string& key, std::vector<std::string>& out) const {
    out.push_back(key);
    if (const auto it = children_.find(key); it != children_.end())
        for (const auto& c : it->second) collectSubtree(c, out);
}

bool TreeModel::Remove(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    // The listener hears while the subtree is still whole, and only of its top node, not of each
    // descendant.
    if (listener_) listener_->NodeRemoving(nodes_[it->second]);
    auto& siblings = children_[nodes_[it->second].ParentKey];
    siblings.erase(std::find(siblings.begin(), siblings.end(), key));
    // The keys are gathered before anything is erased, because the walk down the subtree reads
    // children_.
    std::vector<std::string> gone;
    collectSubtree(key, gone);
    for (const auto& k : gone) {
        children_.erase(k);
        index_.erase(k);
    }
    eraseMarked();
    return true;
}

bool TreeModel::RemoveChildren(const std::string& key) {
    // The empty key has no index entry, so the top level cannot be emptied this way; Clear does
    // that.
    if (!index_.count(key)) return false;
    const auto it = children_.find(key);
    if (it == children_.end()) return true;
    // A copy, so the list being walked does not depend on children_ while the listener is called.
    const std::vector<std::string> kids = it->second;
    std::vector<std::string> gone;
    for (const auto& c : kids) {
        if (listener_) listener_->NodeRemoving(NodeByKey(c));
        collectSubtree(c, gone);
    }
    children_.erase(key);
    for (const auto& k : gone) {
        children_.erase(k);
        index_.erase(k);
    }
    eraseMarked();
    return true;
}

// Drops the nodes whose keys left the index, in one pass.
void TreeModel::eraseMarked() {
    // A key missing from index_ is the mark for removal, so the callers erase keys first.
    // Reindexing must come last: it rebuilds index_ from the nodes left and would bring the marked
    // ones back. With a, b and c in slots 0, 1 and 2, removing b moves c to slot 1, so Find("c")
    // changes from 3 to 2.
    if (!DropHighlight.empty() && !index_.count(DropHighlight)) DropHighlight.clear();
    std::erase_if(nodes_, [this](const TreeNode& n) { return !index_.count(n.Key); });
    reindex();
}

// The key passed is a reference into nodes_. It holds because Remove last uses it before
// eraseMarked shifts the nodes.
void TreeModel::RemoveAt(int position) { Remove(Node(position).Key); }

void TreeModel::Clear() {
    nodes_.clear();
    index_.clear();
    children_.clear();
    DropHighlight.clear();
    // One call stands for the whole tree; no NodeRemoving is sent for the single nodes.
    if (listener_) listener_->TreeCleared();
}

void TreeModel::reindex() {
    index_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i) index_[nodes_[i].Key] = i;
}

int TreeModel::Find(const std::string& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? 0 : static_cast<int>(it->second + 1);
}

const TreeNode& TreeModel::Node(int position) const {
    if (position < 1 || position > Count()) throw std::out_of_range("Index out of bounds");
    return nodes_[static_cast<std::size_t>(position - 1)];
}

const TreeNode& TreeModel::NodeByKey(const std::string& key) const {
    const auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("Element not found");
    return nodes_[it->second];
}

TreeNode& TreeModel::mutableNode(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("Element not found");
    return nodes_[it->second];
}

// The pointers lead into nodes_ and are good until a node is added or removed.
std::vector<const TreeNode*> TreeModel::Children(const std::string& key) const {
    std::vector<const TreeNode*> out;
    const auto it = children_.find(key);
    if (it == children_.end()) return out;
    for (const auto& c : it->second) out.push_back(&NodeByKey(c));
    // The top level has no node to carry the flag, and NodeByKey("") would throw, so it stays in
    // the order added.
    const bool sorted = key.empty() ? false : NodeByKey(key).Sorted;
    // The stable sort keeps texts that differ only in case, such as "a" and "A", in the order
    // added.
    if (sorted)
        std::stable_sort(out.begin(), out.end(),
                         [](const TreeNode* a, const TreeNode* b) { return TextBefore(a->Text, b->Text); });
    return out;
}

int TreeModel::ChildCount(const std::string& key) const {
    const auto it = children_.find(key);
    return it == children_.end() ? 0 : static_cast<int>(it->second.size());
}

std::string TreeModel::FirstChild(const std::string& key) const {
    const auto kids = Children(key);
    return kids.empty() ? std::string() : kids.front()->Key;
}

void TreeModel::appendInTreeOrder(const std::string& key, std::vector<const TreeNode*>& out) const {
    for (const TreeNode* c : Children(key)) {
        // Pushing the child before descending puts each parent ahead of its subtree.
        out.push_back(c);
        appendInTreeOrder(c->Key, out);
    }
}

std::vector<const TreeNode*> TreeModel::InTreeOrder() const {
    std::vector<const TreeNode*> out;
    appendInTreeOrder("", out);
    return out;
}

void TreeModel::SetText(const std::string& key, const std::string& text) {
    TreeNode& n = mutableNode(key);
    // A sorted parent needs no update here, as Children sorts afresh at each call.
    n.Text = text;
    if (listener_) listener_->NodeChanged(n);
}

void TreeModel::SetExpanded(const std::string& key, bool expanded) {
    TreeNode& n = mutableNode(key);
    n.Expanded = expanded;
    if (listener_) listener_->NodeChanged(n);
}

void TreeModel::SetSelected(const std::string& key, bool selected) {
    // Looked up first, so an unknown key throws before any other node loses its selection.
    TreeNode& n = mutableNode(key);
    if (selected)
        for (auto& other : nodes_)
            if (other.Selected && other.Key != key) {
                // The view hears of the old node's deselection before the new node's selection.
                other.Selected = false;
                if (listener_) listener_->NodeChanged(other);
            }
    n.Selected = selected;
    if (listener_) listener_->NodeChanged(n);
}

void TreeModel::SetSorted(const std::string& key, bool sorted) {
    TreeNode& n = mutableNode(key);
    n.Sorted = sorted;
    if (listener_) listener_->NodeChanged(n);
}

std::string TreeModel::SelectedKey() const {
    for (const auto& n : nodes_)
        if (n.Selected) return n.Key;
    return {};
}

}  // namespace jx
