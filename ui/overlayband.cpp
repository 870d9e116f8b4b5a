#include "overlayband.h"

#include "colors.h"
#include "textstyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr qreal Outline = 3;
constexpr QMargins GridMargins{16, 4, 16, 4};
constexpr int ColumnSpacing = 12;
constexpr int RowSpacing = 4;

const char *named(const char *prefix, const char *part, QByteArray &name)
{
    name = QByteArray(prefix) + part;
    return name.constData();
}

} // namespace

void giveWhitePanelLook(RectangleShape *panel, qreal outline)
{
    panel->setFill(QColor::fromRgba(Colors::White));
    panel->setStroke(QColor::fromRgba(Colors::OptionsOutline), outline);
    QPalette light = panel->palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(light);
}

OverlayBand::OverlayBand(QWidget *parent, const Design &design)
    : RectangleShape(parent)
{
    setObjectName(QLatin1String(design.objectName));
    setAccessibleName(design.heading);
    giveWhitePanelLook(this, Outline);

    QByteArray name;
    m_heading = headingLabel(design.heading, this, named(design.prefix, "Heading", name));

    m_field = new QLineEdit(this);
    m_field->setObjectName(QLatin1String(named(design.prefix, "Field", name)));
    m_field->setAccessibleName(design.fieldName);
    m_field->setPlaceholderText(design.placeholder);
    m_field->setFont(fontOf(m_field, design.fieldPixels, design.boldField ? QFont::Bold : QFont::Normal));

    m_closeButton = new QPushButton(QStringLiteral("Fermer"), this);
    m_closeButton->setObjectName(QLatin1String(named(design.prefix, "CloseButton", name)));
    // Told apart from the options panel's "Fermer".
    m_closeButton->setAccessibleName(design.closeName);
    m_closeButton->setCursor(Qt::PointingHandCursor);

    m_answer = plainLabel(QString(), this, design.answerName);
    m_answer->setFont(fontOf(m_answer, BandAnswerPixels, QFont::Bold));
    setTextColor(m_answer, Colors::Black);
    m_answer->setWordWrap(true);
    m_answer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(GridMargins);
    m_grid->setHorizontalSpacing(ColumnSpacing);
    m_grid->setVerticalSpacing(RowSpacing);

    connect(m_closeButton, &QPushButton::clicked, this, &OverlayBand::closeClicked);
}

void OverlayBand::layOut(const QList<QPushButton *> &buttons, int fieldStretch)
{
    const int columns = static_cast<int>(buttons.size()) + 2;
    m_grid->addWidget(m_heading, 0, 0, 1, columns);
    m_grid->addWidget(m_field, 1, 0);
    QWidget *previous = m_field;
    int column = 1;
    for (QPushButton *button : buttons + QList<QPushButton *>{m_closeButton}) {
        m_grid->addWidget(button, 1, column++);
        setTabOrder(previous, button);
        previous = button;
    }
    m_grid->addWidget(m_answer, 0, columns, 2, 1);
    m_grid->setColumnStretch(0, fieldStretch);
    m_grid->setColumnStretch(columns, 4);
    m_controls.remember(this);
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
    if (m_answer->text() != text)
        m_answer->setText(text);
}

void OverlayBand::setScale(const ViewScale &scale)
{
    setStroke(stroke(), scale.length(Outline));
    m_grid->setContentsMargins(scale.margins(GridMargins));
    m_grid->setHorizontalSpacing(scale.length(ColumnSpacing));
    m_grid->setVerticalSpacing(scale.length(RowSpacing));
    m_controls.apply(scale);
}
