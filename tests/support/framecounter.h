#pragma once

// Counts the frames a widget paints. For the ball it notes, of each frame,
// the angle and the text it showed and when it was painted.

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace kalvora::ui {
class BallView;
} // namespace kalvora::ui
using namespace kalvora::ui;

namespace support {

class FrameCounter final : public QObject
{
public:
    struct Frame
    {
        qint64 paintedNs; // steadyNowNs() as the frame's paint began
        qreal angle;      // the ball's; 0 for another widget
        QString text;     // the ball's; empty for another widget
    };

    explicit FrameCounter(QWidget *widget);

    int count() const { return static_cast<int>(m_frames.size()); }
    const std::vector<Frame> &frames() const { return m_frames; }
    void clear() { m_frames.clear(); }

    // The frames the ball painted while it turned: the angle strictly
    // between the turn's start (0) and its end (720).
    std::vector<Frame> turning() const;
    // When the ball first painted `text`, or -1. The frame reaches the
    // screen a little later.
    qint64 firstPaintedNs(const QString &text) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    BallView *m_ball; // null for another widget
    std::vector<Frame> m_frames;
};

} // namespace support
