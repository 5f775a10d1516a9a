#pragma once
#include <QWidget>

#include "app/edition.h"

namespace jx {

// Borderless start-up window with the edition's picture, 6750 by 5025 twips, centred.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(const EditionContext& ctx, QWidget* parent = nullptr);
};

}  // namespace jx
