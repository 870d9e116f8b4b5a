#include "framecounter.h"

#include "measure.h"

#include "ball/ballview.h"

#include <QEvent>

using namespace kalvora::ui;

namespace support {

FrameCounter::FrameCounter(QWidget *widget)
    : m_widget(widget)
    , m_ball(qobject_cast<BallView *>(widget))
{
    widget->installEventFilter(this);
}

bool FrameCounter::eventFilter(QObject *watched, QEvent *event)
{
    // Paints of child widgets reach the filter only if it is installed on them, and it is not.
    if (watched == m_widget && event->type() == QEvent::Paint)
        m_frames.push_back({steadyNowNs(), m_ball ? m_ball->angle() : 0, m_ball ? m_ball->text() : QString()});
    return false;
}

std::vector<FrameCounter::Frame> FrameCounter::turning() const
{
    std::vector<Frame> frames;
    for (const Frame &frame : m_frames) {
        if (frame.angle > 0 && frame.angle < 720)
            frames.push_back(frame);
    }
    return frames;
}

qint64 FrameCounter::firstPaintedNs(const QString &text) const
{
    for (const Frame &frame : m_frames) {
        // Records are in paint order, so the first match is the earliest since clear().
        if (frame.text == text)
            return frame.paintedNs;
    }
    return -1;
}

} // namespace support
