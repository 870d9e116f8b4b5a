#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QSvgRenderer>
#include <QWidget>

namespace kalvora::ui {

// A picture that acts as a button: the play, pause and options pictures of
// the bottom band, and (never clicked) the logo of the header band.
// The SVG is rendered at the screen's pixel ratio, so it stays sharp on a
// projector or a scaled display. A disabled picture is drawn at 0.6 opacity
// and ignores the mouse.
class PictureButton : public QWidget
{
    Q_OBJECT

public:
    enum class Fit {
        Natural,    // drawn at the picture's own size, centred in the widget
        ScaleToFit, // as large as the widget allows, proportions kept, centred
    };

    PictureButton(const QString &svgResource, QSizeF pictureSize, Fit fit, QWidget *parent = nullptr);

    // Where the picture lands inside the widget, in device-independent pixels.
    QRectF pictureRect() const;

    QSize sizeHint() const override;
    // The picture's size in the room's view (viewscale.h).
    void setPictureSize(QSizeF size);


signals:
    // A left press and release inside the picture. The second press of a
    // double click is not a click.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuildCache(qreal ratio);

    QSvgRenderer m_renderer;
    QSizeF m_pictureSize;
    Fit m_fit;
    bool m_pressed = false;

    // The whole widget's area with the picture in it, at the pixel ratio it
    // was made for: drawn in one piece, so the disabled opacity dims the
    // picture as a whole instead of each overlapping shape on its own.
    QPixmap m_cache;
    QSize m_cacheSize;
    qreal m_cacheRatio = 0;
};

} // namespace kalvora::ui
