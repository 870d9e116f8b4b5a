#include "look/viewscale.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kalvora::ui {

namespace {

// The application's style with every measure grown by the factor.
class ScaledStyle final : public QProxyStyle
{
public:
    ScaledStyle(const QString &baseKey, qreal factor)
        : QProxyStyle(baseKey)
        , m_factor(factor)
    {
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int design = QProxyStyle::pixelMetric(metric, option, widget);
        // Negative and zero measures mean "none" or "default": kept.
        return design > 0 ? static_cast<int>(std::lround(design * m_factor)) : design;
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        // The styles give a button with a text a least width of their own,
        // in pixels, which no measure above grows: grown here, so that a
        // short "Fermer" keeps its look beside the others.
        constexpr int TextButtonWidth = 80;
        if (type == CT_PushButton) {
            const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            if (button && !button->text.isEmpty())
                // Down, so that a button placed at a design width of 80 grown
                // (its edges rounded) still takes it whole.
                size.setWidth(std::max(size.width(), static_cast<int>(TextButtonWidth * m_factor)));
        }
        return size;
    }

private:
    qreal m_factor;
};

} // namespace

ViewScale ViewScale::of(QSize client, bool fullScreen)
{
    if (!fullScreen || client.isEmpty())
        return {};
    const qreal factor = std::min(static_cast<qreal>(client.width()) / DesignSize.width(),
                                  static_cast<qreal>(client.height()) / DesignSize.height());
    return ViewScale(std::max<qreal>(1, factor));
}

int ViewScale::length(qreal design) const
{
    return static_cast<int>(std::lround(design * m_factor));
}

QSize ViewScale::size(QSize design) const
{
    return {length(design.width()), length(design.height())};
}

QRect ViewScale::rect(QRect design) const
{
    // Edges scaled, not sizes, so that neighbours stay neighbours.
    const int left = length(design.left());
    const int top = length(design.top());
    return {left, top, length(design.left() + design.width()) - left, length(design.top() + design.height()) - top};
}

QMargins ViewScale::margins(QMargins design) const
{
    return {length(design.left()), length(design.top()), length(design.right()), length(design.bottom())};
}

QFont ViewScale::font(const QFont &design) const
{
    QFont font = design;
    if (design.pointSizeF() > 0)
        font.setPointSizeF(design.pointSizeF() * m_factor);
    else if (design.pixelSize() > 0)
        font.setPixelSize(length(design.pixelSize()));
    return font;
}

ScaledControls::ScaledControls() = default;
ScaledControls::~ScaledControls() = default;

void ScaledControls::remember(QWidget *root, const QWidget *except)
{
    m_designFonts.emplace_back(root, root->font());
    for (QWidget *control : root->findChildren<QWidget *>()) {
        if (except && (control == except || except->isAncestorOf(control)))
            continue;
        m_designFonts.emplace_back(control, control->font());
    }
}

void ScaledControls::rememberDesignFont(const QWidget *control, const QFont &design)
{
    for (auto &[remembered, font] : m_designFonts)
        if (remembered == control)
            font = design;
}

void ScaledControls::apply(const ViewScale &scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    // A new style at each scale: a widget told of the same style again would
    // not measure itself again.
    std::unique_ptr<QStyle> style;
    if (scale != ViewScale())
        style = std::make_unique<ScaledStyle>(QApplication::style()->name(), scale.factor());
    for (const auto &[control, design] : m_designFonts) {
        if (!control)
            continue;
        control->setStyle(style.get());
        control->setFont(scale.font(design));
    }
    m_style = std::move(style);
}

} // namespace kalvora::ui
