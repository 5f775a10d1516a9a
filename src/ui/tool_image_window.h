#pragma once
#include <QDialog>

class QLabel;

namespace jx {

// Shows one tool picture at its natural size.
class ToolImageWindow : public QDialog {
    Q_OBJECT
public:
    explicit ToolImageWindow(QWidget* parent = nullptr);
    // Loads the picture at the top left and sizes the inner area to it; false when it cannot be loaded.
    bool SetPicture(const QString& strPicture);
    QLabel* imgTool = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace jx
