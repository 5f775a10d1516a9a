/*
 * Shows one picture file in a dialog sized exactly to it. SetPicture loads the file and reports
 * whether that worked, so a caller can test the result before showing the dialog.
 */
#include "ui/frm_tool_image.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace jx {

frmToolImage::frmToolImage(QWidget* parent) : QDialog(parent) {
    setObjectName("frmToolImage");
    imgTool = new QLabel(this);
    imgTool->setObjectName("imgTool");
    imgTool->move(0, 0);
}

void frmToolImage::keyPressEvent(QKeyEvent* e) {
    // Nothing to choose: Enter closes the picture as Escape does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmToolImage::SetPicture(const QString& strPicture) {
    const QPixmap pic(strPicture);
    // A failed load returns before anything is touched, so an earlier picture, size and title stay
    // as they were.
    if (pic.isNull()) return false;
    imgTool->setPixmap(pic);
    imgTool->resize(pic.size());
    setFixedSize(pic.size());
    setWindowTitle(QFileInfo(strPicture).fileName());
    return true;
}

}  // namespace jx
