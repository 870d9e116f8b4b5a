#pragma once

#include <QFont>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <memory>
#include <utility>
#include <vector>

class QStyle;
class QWidget;

namespace kalvora::ui {

// The room's view. In full screen the parts that have a fixed design size
// (the header and bottom bands, the ball panel, the options panel, the bands
// over the header) grow with the screen, as a slide does on a projector, by
// one factor: s = min(client width / 975, client height / 535), never below
// 1. It is worked out here and nowhere else; the window hands it to every
// part, which sizes itself by it. Outside full screen it is 1 and every part
// keeps its design size to the pixel. The board is not scaled: it takes what
// the layout pass leaves it.
//
// Sizes are Qt's device-independent pixels, so a 4K screen at a pixel ratio
// of 2 (1920 x 1080 of them) is scaled as a 1080p one.
class ViewScale
{
public:
    static constexpr QSize DesignSize{975, 535};

    // The design size: a factor of 1.
    ViewScale() = default;
    static ViewScale of(QSize client, bool fullScreen);

    qreal factor() const { return m_factor; }

    // A design length at this scale, to the nearest whole pixel.
    int length(qreal design) const;
    QSize size(QSize design) const;
    QRect rect(QRect design) const;
    QMargins margins(QMargins design) const;
    // The design font at this scale.
    QFont font(const QFont &design) const;

    friend bool operator==(const ViewScale &a, const ViewScale &b) { return a.m_factor == b.m_factor; }
    friend bool operator!=(const ViewScale &a, const ViewScale &b) { return !(a == b); }

private:
    explicit ViewScale(qreal factor)
        : m_factor(factor)
    {
    }

    qreal m_factor = 1;
};

// The controls of a part at any scale: their fonts, and the style's own
// measures (the radios' and boxes' marks, frames, a button's margins), all
// grown by the factor. At a factor of 1 the controls are as designed and
// drawn by the application's style.
class ScaledControls
{
public:
    ScaledControls();
    ~ScaledControls();
    ScaledControls(const ScaledControls &) = delete;
    ScaledControls &operator=(const ScaledControls &) = delete;

    // `root` and every control inside it but `except` (which scales itself),
    // as they are now: at the design size.
    void remember(QWidget *root, const QWidget *except = nullptr);
    // `control`, already remembered, is designed in `design` though it does
    // not hold it yet.
    void rememberDesignFont(const QWidget *control, const QFont &design);
    void apply(const ViewScale &scale);

private:
    std::vector<std::pair<QPointer<QWidget>, QFont>> m_designFonts;
    std::unique_ptr<QStyle> m_style;
    ViewScale m_scale;
};

} // namespace kalvora::ui
