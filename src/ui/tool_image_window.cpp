/*
 * Shows one image file in a dialog that takes the picture's size and the file's name as its title;
 * SetPicture does the loading, and Enter or Escape closes the dialog.
 */
#include "ui/tool_image_window.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace jx {

ToolImageWindow::ToolImageWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("ToolImageWindow");
    imgTool = new QLabel(this);
    imgTool->setObjectName("imgTool");
    imgTool->move(0, 0);
}

void ToolImageWindow::keyPressEvent(QKeyEvent* e) {
    // Nothing to choose: Enter closes the picture as Escape does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool ToolImageWindow::SetPicture(const QString& strPicture) {
    const QPixmap pic(strPicture);
    // Returns before anything is touched, so a failed load leaves the earlier picture, size and
    // title in place.
    if (pic.isNull()) return false;
    imgTool->setPixmap(pic);
    imgTool->resize(pic.size());
    setFixedSize(pic.size());
    setWindowTitle(QFileInfo(strPicture).fileName());
    return true;
}

}  // namespace jx
