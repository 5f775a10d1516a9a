/*
 * Builds the about box from an AboutBox model, turning its twips into pixels and placing each
 * child at a fixed position without a layout. Labels are stored under their model names, which
 * serve both for lookup and for recognising links. A click on a link reaches eventFilter, which
 * takes the index from the label's name and passes it with the text to the webClicked callback.
 * The OK button closes the dialog through accept.
 */
#include "ui/about_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/picture_widget.h"
#include "ui/twips.h"

namespace jx {
namespace {

QRect Px(const TwipsRect& r) {
    return {TwipsToPx(r.left), TwipsToPx(r.top), TwipsToPx(r.width), TwipsToPx(r.height)};
}

}  // namespace

AboutDialog::AboutDialog(const AboutBox& box, std::function<void(int, const std::string&)> webClicked, QWidget* parent)
    : QDialog(parent), webClicked_(std::move(webClicked)) {
    setObjectName("AboutDialog");
    setWindowTitle(QString::fromStdString(box.caption));
    // A fixed dialog border: a title and a close box, nothing to resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    if (!box.windowIcon.empty()) setWindowIcon(QIcon(":/" + QString::fromStdString(box.windowIcon)));
    else if (parent) setWindowIcon(parent->windowIcon());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(TwipsToPx(box.width), TwipsToPx(box.height));

    // Without an image no widget is made and logo stays null, so users of the pointer must test
    // it.
    if (!box.logoImage.empty()) {
        logo = new PictureWidget(":/" + QString::fromStdString(box.logoImage), this);
        logo->setObjectName("logo");
        logo->setGeometry(Px(box.logo));
    }
    auto* rule = new QFrame(this);
    rule->setObjectName("rule");
    // The line is a plain filled widget: with no frame, its grey background is all that is drawn.
    rule->setFrameShape(QFrame::NoFrame);
    rule->setAutoFillBackground(true);
    QPalette grey = rule->palette();
    grey.setColor(QPalette::Window, QColor(160, 160, 160));
    rule->setPalette(grey);
    QRect r = Px(box.rule);
    // The height is set to one pixel whatever the twips convert to, so the line can neither vanish
    // nor thicken.
    r.setHeight(1);
    rule->setGeometry(r);

    // Links take the colour of an active title bar, as the system draws it.
    const QColor linkColour = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    for (const AboutLabel& l : box.labels) {
        auto* label = new QLabel(QString::fromStdString(l.text), this);
        const QString name = QString::fromStdString(l.name);
        label->setObjectName(name);
        label->setGeometry(Px(l.rect));
        label->setVisible(l.visible);
        QFont f = label->font();
        f.setPointSize(8);  // the designed size; the lines are laid out for it
        f.setBold(l.bold);
        f.setUnderline(l.link);
        label->setFont(f);
        // A link without text keeps its place and name but gets no hand cursor and no click
        // handling.
        if (l.link && !l.text.empty()) {
            QPalette lp = label->palette();
            lp.setColor(QPalette::WindowText, linkColour);
            label->setPalette(lp);
            label->setCursor(Qt::PointingHandCursor);
            // A plain QLabel has no clicked signal, so the dialog watches its mouse events.
            label->installEventFilter(this);
        }
        labels_.insert(name, label);
    }
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdOK->setGeometry(Px(box.ok));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Acts when the left button is released over a label whose name starts with "webLabel("; other
// events go on to the base class.
bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString name = watched->objectName();
        if (name.startsWith("webLabel(")) {
            // Reads the single character after the bracket, so "webLabel(2)" gives 2 and indexes
            // run from 0 to 9.
            const int index = name.mid(name.indexOf(u'(') + 1, 1).toInt();
            if (webClicked_) webClicked_(index, static_cast<QLabel*>(watched)->text().toStdString());
            // The click is used up here even when no callback was given.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace jx
