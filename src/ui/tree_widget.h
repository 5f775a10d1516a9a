#pragma once
// Draws the core TreeModel and follows its changes; reports node clicks and button releases.
#include <QHash>
#include <QTimer>
#include <QTreeWidget>

#include "controls/tree_model.h"
#include "tree/tree_manager.h"

namespace jx {

class TreeWidget : public QTreeWidget, public TreeModelListener {
    Q_OBJECT
public:
    explicit TreeWidget(TreeModel& model, QWidget* parent = nullptr);
    ~TreeWidget() override;
    QTreeWidgetItem* itemOf(const std::string& key) const;
    std::string keyOf(const QTreeWidgetItem* item) const;
    int nodeCount() const { return static_cast<int>(items_.size()); }
    TreeDragScroll& dragScroll() { return dragScroll_; }

    void NodeAdded(const TreeNode& node) override;
    void NodeRemoving(const TreeNode& node) override;
    void NodeChanged(const TreeNode& node) override;
    void TreeCleared() override;

    // Draws the model's drop highlight; starts or stops the drag-scroll timer as the logic set it.
    void syncDrag();
    // Ends a drag of Calculator rows: no timer, no highlight, no node remembered.
    void endDrag();
    QTimer* treeScrollTimer = nullptr;

signals:
    void nodeClicked(const QString& key);
    void mouseReleased(Qt::MouseButton button);
    // Calculator rows dragged over the tree at height y (pixels) over the node `key` ("" for none).
    void rowsDraggedOver(int y, const QString& key);
    void rowsDragLeft();
    void rowsDropped();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void apply(QTreeWidgetItem* item, const TreeNode& node);
    void sortParent(const std::string& parentKey);
    void forget(QTreeWidgetItem* item);
    void scrollTick();
    TreeModel& model_;
    QHash<QString, QTreeWidgetItem*> items_;
    bool applying_ = false;
    bool pressing_ = false;
    TreeDragScroll dragScroll_;
    QString highlighted_;
};

}  // namespace jx
