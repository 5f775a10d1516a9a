#pragma once
#include <QWidget>
#include <functional>
#include <map>

#include "app/edition_profile.h"

namespace jx {

class PictureWidget;

// The home page: picture buttons with highlighted twins shown on hover; a click on a twin runs its action.
class HomePage : public QWidget {
    Q_OBJECT
public:
    HomePage(Edition edition, QWidget* parent = nullptr);
    void setAction(const QString& key, std::function<void()> action);
    void setButtonEnabled(const QString& key, bool enabled);
    PictureWidget* normal(const QString& key) const;
    PictureWidget* twin(const QString& key) const;
    void hideTwins();

protected:
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    // The pointer left the page (not into one of its pictures): no highlight stays behind.
    void leaveEvent(QEvent*) override;

private:
    void layoutButtons();
    struct Pair {
        PictureWidget* normal = nullptr;
        PictureWidget* twin = nullptr;
        std::function<void()> action;
        bool enabled = true;
    };
    Edition edition_;
    std::map<QString, Pair> pairs_;
};

}  // namespace jx
