/*
 * Mirrors a TreeModel in Qt tree items and sends the user's expanding and collapsing back to it.
 * As the model's listener the widget is told of added, changed and removed nodes and finds their
 * items by node key in `items_`; each item stores its key for the way back. `applying_` mutes the
 * signals that the widget's own updates cause, and `pressing_` keeps a mouse press from being
 * reported twice.
 */
#include "ui/tree_widget.h"

#include <QHeaderView>
#include <QGuiApplication>
#include <QMouseEvent>

namespace jx {
namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
}

TreeWidget::TreeWidget(TreeModel& model, QWidget* parent) : QTreeWidget(parent), model_(model) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Dragging records over the tree scrolls it near its edges.
    setAutoScroll(true);
    setAutoScrollMargin(14);
    setSortingEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    treeScrollTimer = new QTimer(this);
    treeScrollTimer->setObjectName("treeScrollTimer");
    treeScrollTimer->setInterval(200);
    connect(treeScrollTimer, &QTimer::timeout, this, &TreeWidget::scrollTick);
    // Existing nodes are drawn through the same path as later ones. Parents must come before their
    // children, since NodeAdded puts a node with an unknown parent at the top level.
    for (const TreeNode* n : model_.InTreeOrder()) NodeAdded(*n);
    model_.SetListener(this);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Without the check, the setExpanded in apply would write back into the model while the
        // model is still reporting its change.
        if (!applying_) model_.SetExpanded(keyOf(item), true);
    });
    // Moving through the tree with the keyboard clicks the node it reaches, as a mouse click does.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (!applying_ && !pressing_ && current) emit nodeClicked(QString::fromStdString(keyOf(current)));
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!applying_) model_.SetExpanded(keyOf(item), false);
    });
}

// The model must still exist here; left registered, it would go on calling a destroyed widget.
TreeWidget::~TreeWidget() { model_.SetListener(nullptr); }

QTreeWidgetItem* TreeWidget::itemOf(const std::string& key) const { return items_.value(QString::fromStdString(key)); }

std::string TreeWidget::keyOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kKeyRole).toString().toStdString() : std::string();
}

// The flag is set to false at the end, not restored to its earlier value, so a nested call would
// end the muting too early.
void TreeWidget::apply(QTreeWidgetItem* item, const TreeNode& node) {
    applying_ = true;
    item->setText(0, QString::fromStdString(node.Text));
    item->setIcon(0, QIcon(QString(":/artwork/tree/%1.svg").arg(QString::fromStdString(node.Image))));
    item->setExpanded(node.Expanded);
    item->setSelected(node.Selected);
    // NoUpdate moves the current item without touching the selection, which the line above has
    // just set.
    if (node.Selected) setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    if (node.Sorted) item->sortChildren(0, Qt::AscendingOrder);
    applying_ = false;
}

// An empty key stands for the top level, which is not sorted here. Exists is asked before
// NodeByKey is used.
void TreeWidget::sortParent(const std::string& parentKey) {
    if (parentKey.empty() || !model_.Exists(parentKey) || !model_.NodeByKey(parentKey).Sorted) return;
    if (QTreeWidgetItem* p = itemOf(parentKey)) p->sortChildren(0, Qt::AscendingOrder);
}

// The item joins the tree before apply runs, because expansion and selection have no effect on an
// item outside a view. The parent is sorted last, once the item has its text.
void TreeWidget::NodeAdded(const TreeNode& node) {
    auto* item = new QTreeWidgetItem;
    item->setData(0, kKeyRole, QString::fromStdString(node.Key));
    if (QTreeWidgetItem* parent = itemOf(node.ParentKey)) parent->addChild(item);
    else addTopLevelItem(item);
    items_.insert(QString::fromStdString(node.Key), item);
    apply(item, node);
    sortParent(node.ParentKey);
}

// Takes the whole subtree out of the hash. Deleting an item also deletes its children, and their
// entries would otherwise point at freed memory.
void TreeWidget::forget(QTreeWidgetItem* item) {
    for (int k = 0; k < item->childCount(); ++k) forget(item->child(k));
    items_.remove(item->data(0, kKeyRole).toString());
}

void TreeWidget::NodeRemoving(const TreeNode& node) {
    QTreeWidgetItem* item = itemOf(node.Key);
    if (!item) return;
    forget(item);
    delete item;
}

void TreeWidget::NodeChanged(const TreeNode& node) {
    if (QTreeWidgetItem* item = itemOf(node.Key)) {
        apply(item, node);
        sortParent(node.ParentKey);
    }
}

void TreeWidget::TreeCleared() {
    items_.clear();
    clear();
}

// Both the base handler and setCurrentItem can change the current item, so `pressing_` spans the
// two and nodeClicked is emitted once, further down. That emit also covers a press on the node
// that is already current, where no change signal comes.
void TreeWidget::mousePressEvent(QMouseEvent* e) {
    pressing_ = true;
    QTreeWidget::mousePressEvent(e);
    // Either button makes the node under the pointer the clicked one, so its menu belongs to it.
    QTreeWidgetItem* item = itemAt(e->pos());
    if (item) setCurrentItem(item);
    pressing_ = false;
    if (!item) return;
    emit nodeClicked(QString::fromStdString(keyOf(item)));
    // A message box the click raised took the button's release: the release still ends the click,
    // so that its menu opens after the boxes.
    if (!(QGuiApplication::mouseButtons() & e->button())) {
        // The button no longer being down means its release has already gone elsewhere, so one is
        // made up from the data of the press.
        QMouseEvent release(QEvent::MouseButtonRelease, e->position(), e->globalPosition(), e->button(),
                            QGuiApplication::mouseButtons(), e->modifiers());
        mouseReleaseEvent(&release);
    }
}

void TreeWidget::mouseReleaseEvent(QMouseEvent* e) {
    QTreeWidget::mouseReleaseEvent(e);
    emit mouseReleased(e->button());
}

}  // namespace jx
