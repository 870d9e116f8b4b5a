#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace kalvora::ui {

// A text of the hall's screen (the title, the count, the last numbers, a
// card's verdict), painted as large as its box allows up to a largest size,
// wrapped at its words. It is painted, not a label: it tells a screen
// reader nothing when it changes, the operator's window does.
class HallText : public QWidget
{
    Q_OBJECT

public:
    // `name` is what a screen reader calls it, for good.
    HallText(const QString &name, QColor ink, QWidget *parent);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setInk(QColor ink);
    QColor ink() const { return m_ink; }
    // The largest the text is painted, in pixels, and its alignment.
    void setLook(qreal largestPixels, Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_ink;
    qreal m_largest = 40;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};

} // namespace kalvora::ui
