#include "parts/overlayband.h"

#include "look/colors.h"
#include "look/textstyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace kalvora::ui {

namespace {

constexpr qreal Outline = 3;
// The answer's lines take the band's height inside its outline.
constexpr QMargins GridMargins{12, 3, 12, 3};
constexpr int ColumnSpacing = 8;
constexpr int RowSpacing = 4;
// The answer's text shrinks no smaller, at the room's scale.
constexpr qreal SmallestAnswerPixels = 10;

const char *named(const char *prefix, const char *part, QByteArray &name)
{
    name = QByteArray(prefix) + part;
    return name.constData();
}

} // namespace

// The field: never narrower than its placeholder and its widest entry, at
// its font.
class OverlayBand::Field final : public QLineEdit
{
public:
    Field(const QString &widestEntry, QWidget *parent)
        : QLineEdit(parent)
        , m_widestEntry(widestEntry)
    {
    }

    QSize minimumSizeHint() const override
    {
        // QLineEdit shows its text inside its frame's contents less its
        // text margins, 2 pixels in from either side; wider, it scrolls (a
        // placeholder is cut short).
        constexpr int TextMargin = 2;
        QStyleOptionFrame option;
        initStyleOption(&option);
        option.rect = QRect(0, 0, 1000, height());
        const QRect contents =
            style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
        const QFontMetrics metrics(font());
        const int text = std::max(metrics.horizontalAdvance(placeholderText()), metrics.horizontalAdvance(m_widestEntry));
        return {option.rect.width() - contents.width() + 2 * TextMargin + text, QLineEdit::minimumSizeHint().height()};
    }

    QSize sizeHint() const override { return QLineEdit::sizeHint().expandedTo(minimumSizeHint()); }

private:
    QString m_widestEntry;
};

// The answer: its text at the largest size, at the room's scale, at which
// every line of it shows whole in its room, wrapped at blanks.
class OverlayBand::Answer final : public QLabel
{
public:
    explicit Answer(QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Its room is what the field and the buttons leave: its text fits
        // that, not the other way round.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // The room's texts' family, as the status and the last numbers.
        setFont(arial(BandAnswerPixels, QFont::Bold));
    }

    void showText(const QString &text)
    {
        if (text == this->text())
            return;
        setText(text);
        fitText();
    }

    void setScale(const ViewScale &scale)
    {
        m_scale = scale;
        fitText();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        fitText();
    }

private:
    void fitText()
    {
        QFont font = this->font();
        setPixelSize(font, fittingPixels(font, text(), contentsRect().size(),
                                         static_cast<int>(alignment()) | Qt::TextWordWrap,
                                         BandAnswerPixels * m_scale.factor(), SmallestAnswerPixels * m_scale.factor()));
        if (font != this->font())
            setFont(font);
    }

    ViewScale m_scale;
};

OverlayBand::OverlayBand(QWidget *parent, const Design &design)
    : RectangleShape(parent)
{
    setObjectName(QLatin1String(design.objectName));
    setAccessibleName(design.heading);
    giveWhitePanelLook(this, Outline);

    QByteArray name;
    m_heading = headingLabel(design.heading, this, named(design.prefix, "Heading", name));

    m_field = new Field(design.widestEntry, this);
    m_field->setObjectName(QLatin1String(named(design.prefix, "Field", name)));
    m_field->setAccessibleName(design.fieldName);
    m_field->setPlaceholderText(design.placeholder);
    // Arial, narrower than most styles' fonts: a whole card fits beside the
    // answer, which then reads on as few lines as it can. Given by prepare().
    m_fieldFont = arial(design.fieldPixels, design.boldField ? QFont::Bold : QFont::Normal);

    m_closeButton = new QPushButton(QStringLiteral("Fermer"), this);
    m_closeButton->setObjectName(QLatin1String(named(design.prefix, "CloseButton", name)));
    // Told apart from the options panel's "Fermer".
    m_closeButton->setAccessibleName(design.closeName);
    m_closeButton->setCursor(Qt::PointingHandCursor);

    m_answer = new Answer(this);
    m_answer->setObjectName(QLatin1String(design.answerName));
    setTextColor(m_answer, Colors::Black);

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(GridMargins);
    m_grid->setHorizontalSpacing(ColumnSpacing);
    m_grid->setVerticalSpacing(RowSpacing);

    connect(m_closeButton, &QPushButton::clicked, this, &OverlayBand::closeClicked);
}

void OverlayBand::layOut(const QList<QPushButton *> &buttons, QWidget *beforeAnswer)
{
    // The heading with the band's buttons at its right, the field under
    // them across the whole column, both centred in the band's height
    // between two gaps and no wider than they need: the answer beside them
    // gets all the width they leave, and the band's whole height.
    const int answerColumn = static_cast<int>(buttons.size()) + 2;
    const auto gap = [] { return new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding); };
    m_grid->addItem(gap(), 0, 0);
    m_grid->addWidget(m_heading, 1, 0);
    QWidget *previous = m_field;
    int column = 1;
    for (QPushButton *button : buttons + QList<QPushButton *>{m_closeButton}) {
        // As wide as its text: what the field needs beyond goes to the
        // heading's column.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_grid->addWidget(button, 1, column++);
        setTabOrder(previous, button);
        previous = button;
    }
    m_grid->addWidget(m_field, 2, 0, 1, answerColumn);
    m_grid->addItem(gap(), 3, 0);
    if (beforeAnswer)
        m_grid->addWidget(beforeAnswer, 0, answerColumn, 4, 1);
    m_grid->addWidget(m_answer, 0, answerColumn + (beforeAnswer ? 1 : 0), 4, 1);
    m_grid->setColumnStretch(answerColumn + (beforeAnswer ? 1 : 0), 1);
    // The answer sizes its own text.
    m_controls.remember(this, m_answer);
    m_controls.rememberDesignFont(m_field, m_fieldFont);
}

void OverlayBand::setVisible(bool visible)
{
    // Before Qt shows it: its layout and its first paint see the font.
    if (visible)
        prepare();
    RectangleShape::setVisible(visible);
}

void OverlayBand::showEvent(QShowEvent *event)
{
    // A band never hidden is shown with its window, without setVisible.
    prepare();
    RectangleShape::showEvent(event);
}

void OverlayBand::prepare()
{
    // As the room's scale gives it (ScaledControls::apply), so that giving
    // it again changes nothing.
    const QFont font = m_scale.font(m_fieldFont);
    if (m_field->font() != font)
        m_field->setFont(font);
}

QLineEdit *OverlayBand::field() const
{
    return m_field;
}

QString OverlayBand::entry() const
{
    return m_field->text();
}

const QWidget *OverlayBand::entryField() const
{
    return m_field;
}

void OverlayBand::clearEntry()
{
    m_field->clear();
}

void OverlayBand::focusEntry()
{
    m_field->setFocus(Qt::OtherFocusReason);
}

void OverlayBand::showAnswer(const QString &text)
{
    m_answer->showText(text);
}

void OverlayBand::setScale(const ViewScale &scale)
{
    setStroke(stroke(), scale.length(Outline));
    m_grid->setContentsMargins(scale.margins(GridMargins));
    m_grid->setHorizontalSpacing(scale.length(ColumnSpacing));
    m_grid->setVerticalSpacing(scale.length(RowSpacing));
    m_scale = scale;
    m_controls.apply(scale);
    m_answer->setScale(scale);
}

} // namespace kalvora::ui
