#pragma once
#include <QFuture>
#include <QImage>
#include <QString>
#include <QSvgRenderer>
#include <QWidget>

namespace jx {

// Draws an SVG (or bitmap) picture scaled to the widget; reports clicks and mouse moves.
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(const QString& resource, QWidget* parent = nullptr);
    ~PictureWidget() override;
    void setPicture(const QString& resource);
    QString picture() const { return resource_; }
    // Starts drawing the picture, at the widget's present size over the given background, on a
    // worker thread, so that the first paint only copies the drawn pixels (the same pixels).
    void drawAhead(const QBrush& background);

signals:
    void clicked();
    void hovered();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;

private:
    void load();

    QString resource_;
    bool loaded_ = false;
    QSvgRenderer svg_;
    QPixmap pixmap_;
    QFuture<QImage> ahead_;
    QImage drawn_;
};

}  // namespace jx
