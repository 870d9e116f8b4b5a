#include "parts/lastnumbers.h"

#include "look/colors.h"
#include "look/textstyle.h"

namespace kalvora::ui {

namespace {

// No larger than the card check's verdict, which the room reads as the
// same kind of text.
constexpr qreal LargestPixels = BandAnswerPixels;
constexpr qreal SmallestPixels = 8;

} // namespace

LastNumbers::LastNumbers(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("lastNumbers"));
    setTextFormat(Qt::PlainText);
    setAccessibleName(QStringLiteral("Derniers numéros"));
    setFont(arial(LargestPixels, QFont::Black));
    setTextColor(this, Colors::White);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void LastNumbers::showNumbers(const QList<int> &newestFirst)
{
    QStringList numbers;
    for (int number : newestFirst)
        numbers << QString::number(number);
    const QString text =
        numbers.isEmpty() ? QString() : QStringLiteral("Derniers numéros : ") + numbers.join(QStringLiteral(" \u00B7 "));
    if (text == this->text())
        return;
    const bool sized = m_prepared || !this->text().isEmpty();
    setText(text);
    if (!sized)
        fitText();
    // Qt gives a label no text of its own for a screen reader, only a name
    // and a description: the numbers go in the description, as they are
    // spoken. The name stays, so that a screen reader is not told of a
    // change at every number (the announcer says the number itself).
    setAccessibleDescription(numbers.join(QStringLiteral(", ")));
}

QSize LastNumbers::sizeHint() const
{
    // Empty, it asks for no room, and so loads no font to measure nothing:
    // the bottom band's height is fixed and this takes the width it leaves.
    return text().isEmpty() ? QSize(0, 0) : QLabel::sizeHint();
}

QSize LastNumbers::minimumSizeHint() const
{
    // Any width will do: the text shrinks to it.
    return {0, text().isEmpty() ? 0 : QLabel::minimumSizeHint().height()};
}

void LastNumbers::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fitText();
}

void LastNumbers::setScale(const ViewScale &scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    fitText();
}

void LastNumbers::prepare()
{
    m_prepared = true;
    fitText();
}

void LastNumbers::fitText()
{
    // Sized for the widest the text can get, so that it keeps its size from
    // one number to the next.
    static const QString widest = QStringLiteral("Derniers numéros : 88 \u00B7 88 \u00B7 88 \u00B7 88 \u00B7 88");
    if (!m_prepared && text().isEmpty())
        return;
    QFont font = this->font();
    setPixelSize(font, fittingPixels(font, widest, contentsRect().size(), static_cast<int>(alignment()),
                                     LargestPixels * m_scale.factor(), SmallestPixels * m_scale.factor()));
    if (font != this->font())
        setFont(font);
}

} // namespace kalvora::ui
