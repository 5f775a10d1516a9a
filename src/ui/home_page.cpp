/*
 * Shows a page of picture buttons that light up under the pointer. The constructor makes two
 * stacked widgets per layout entry, and pairs_ ties them to their action and enabled flag by key.
 * Hovering the normal picture raises its twin over it, and the twin takes the click. Pointer
 * movement on the bare page, or leaving it, hides the twins, while a resize only moves the
 * buttons.
 */
#include "ui/home_page.h"

#include "shell/home_page_layout.h"
#include "ui/picture_widget.h"
#include "ui/twips.h"

namespace jx {
namespace {

// For example, "imgManual" highlighted gives ":/artwork/common/imgManual2.svg"; keys starting with
// "imgProducts" come from the edition's own folder.
QString ResourceOf(Edition e, const QString& key, bool highlighted) {
    const QString suffix = highlighted ? "2" : "";
    if (key.startsWith("imgProducts"))
        return QString(":/artwork/%1/%2%3.svg").arg(ProfileOf(e).artworkFolder, key, suffix);
    return QString(":/artwork/common/%1%2.svg").arg(key, suffix);
}

}  // namespace

HomePage::HomePage(Edition edition, QWidget* parent) : QWidget(parent), edition_(edition) {
    setObjectName("LogoBox");
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent could not
    // clear a highlight.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Only the keys are used from this call; layoutButtons sets the positions from the real page
    // size.
    for (const auto& b : HomePageLayout(10560, 3685.5, edition)) {
        const QString key = QString::fromStdString(b.key);
        Pair p;
        p.normal = new PictureWidget(ResourceOf(edition, key, false), this);
        p.normal->setObjectName(key);
        p.twin = new PictureWidget(ResourceOf(edition, key, true), this);
        p.twin->setObjectName(key + "2");
        p.twin->hide();
        p.twin->setCursor(Qt::PointingHandCursor);
        connect(p.normal, &PictureWidget::hovered, this, [this, key] {
            // Runs before the enabled check, so hovering a disabled button still clears its
            // neighbour's highlight.
            hideTwins();
            // Looked up at call time because p is a local copied into the map; this also finds
            // actions set later.
            auto& pair = pairs_[key];
            if (!pair.enabled) return;
            pair.twin->show();
            pair.twin->raise();
        });
        connect(p.twin, &PictureWidget::clicked, this, [this, key] {
            auto& pair = pairs_[key];
            if (pair.enabled && pair.action) pair.action();
        });
        pairs_[key] = p;
    }
    layoutButtons();
    // The buttons keep their size whatever the page's: their pictures are drawn while the window opens.
    for (auto& [key, p] : pairs_) p.normal->drawAhead(pal.brush(QPalette::Window));
}

void HomePage::setAction(const QString& key, std::function<void()> action) {
    // "imgProducts" reaches every key with that prefix; an unknown key changes nothing.
    for (auto& [k, p] : pairs_)
        if (k == key || (key == "imgProducts" && k.startsWith("imgProducts"))) p.action = action;
}

void HomePage::setButtonEnabled(const QString& key, bool enabled) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    it->second.enabled = enabled;
    it->second.normal->setEnabled(enabled);
    it->second.normal->setToolTip(enabled ? QString() : tr("Not available yet"));
    // The pointer may be on the twin at this moment, so it must not stay up over the disabled
    // picture.
    if (!enabled) it->second.twin->hide();
}

PictureWidget* HomePage::normal(const QString& key) const {
    auto it = pairs_.find(key);
    return it == pairs_.end() ? nullptr : it->second.normal;
}

PictureWidget* HomePage::twin(const QString& key) const {
    auto it = pairs_.find(key);
    return it == pairs_.end() ? nullptr : it->second.twin;
}

void HomePage::hideTwins() {
    for (auto& [k, p] : pairs_) p.twin->hide();
}

void HomePage::resizeEvent(QResizeEvent*) { layoutButtons(); }

void HomePage::mouseMoveEvent(QMouseEvent*) { hideTwins(); }

void HomePage::leaveEvent(QEvent*) { hideTwins(); }

void HomePage::layoutButtons() {
    const QSize size(TwipsToPx(kHomeButtonWidth), TwipsToPx(kHomeButtonHeight));
    for (const auto& b : HomePageLayout(PxToTwips(width()), PxToTwips(height()), edition_)) {
        auto it = pairs_.find(QString::fromStdString(b.key));
        if (it == pairs_.end()) continue;
        const QRect r(QPoint(TwipsToPx(b.left), TwipsToPx(b.top)), size);
        it->second.normal->setGeometry(r);
        it->second.twin->setGeometry(r);
    }
}

}  // namespace jx
