#pragma once
#include <QWidget>

#include "app/edition_profile.h"

namespace jx {

// Borderless start-up window with the edition's picture, 6750 by 5025 twips, centred.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(const EditionContext& ctx, QWidget* parent = nullptr);
    // Whether its picture has been painted (the window system's first expose paints it).
    bool isDrawn() const { return drawn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool drawn_ = false;
};

}  // namespace jx
