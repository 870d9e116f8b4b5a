#pragma once

#include "look/viewscale.h"

#include <QLabel>

#include <QList>

namespace kalvora::ui {

// "Derniers numéros : 7 · 34 · 12 · 56 · 3": the last numbers drawn,
// newest first, in the bottom band, for the player who asks "what was the
// one before?". Its text shrinks to fit the room it is given, up to the
// largest the bottom band holds. A screen reader finds it by its name,
// "Derniers numéros", and reads the numbers in its description
// ("7, 34, 12, 56, 3").
class LastNumbers : public QLabel
{
    Q_OBJECT

public:
    explicit LastNumbers(QWidget *parent);

    // Newest first; nothing at all when none is drawn.
    void showNumbers(const QList<int> &newestFirst);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The largest its text gets grows with the room's scale.
    void setScale(const ViewScale &scale);
    // Sizes the text for the room it has, which start-up leaves until just
    // after the window's first frame (the window calls this then): before
    // the first number there is nothing to show, and each measure loads
    // the font at one more size. The first number sizes it if this has not.
    void prepare();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitText();

    ViewScale m_scale;
    bool m_prepared = false;
};

} // namespace kalvora::ui
