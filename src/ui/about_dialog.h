#pragma once
#include <QDialog>
#include <functional>
#include <QMap>
#include <QString>

#include "shell/about_box.h"

class QLabel;
class QPushButton;

namespace jx {

class PictureWidget;

// The about box, laid out in twips as its model places each label.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // webClicked(index, text): a click on webLabel(index).
    AboutDialog(const AboutBox& box, std::function<void(int, const std::string&)> webClicked, QWidget* parent = nullptr);
    QLabel* label(const QString& name) const { return labels_.value(name); }
    PictureWidget* logo = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMap<QString, QLabel*> labels_;
    std::function<void(int, const std::string&)> webClicked_;
};

}  // namespace jx
