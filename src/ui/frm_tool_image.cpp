#include "ui/frm_tool_image.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace jx {

frmToolImage::frmToolImage(QWidget* parent) : QDialog(parent) {
    setObjectName("frmToolImage");
    imgTool = new QLabel(this);
    imgTool->setObjectName("imgTool");
    imgTool->move(0, 0);
}

bool frmToolImage::SetPicture(const QString& strPicture) {
    const QPixmap pic(strPicture);
    if (pic.isNull()) return false;
    imgTool->setPixmap(pic);
    imgTool->resize(pic.size());
    setFixedSize(pic.size());
    setWindowTitle(QFileInfo(strPicture).fileName());
    return true;
}

}  // namespace jx
