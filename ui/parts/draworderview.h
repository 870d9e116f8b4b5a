#pragma once

#include <QList>
#include <QWidget>

namespace kalvora::ui {

// The drawn numbers in the order they came out, numbered (1. 34, 2. 7, …),
// laid over the board when a claim is disputed ("was 34 out before 12?"):
// under a heading, down columns so that all of them fit at once, all 90 at
// the end of a draw, each as large as the room allows. The operator's window and the hall's screen both show it;
// it is painted and takes no focus: the keys stay the window's.
class DrawOrderView : public QWidget
{
    Q_OBJECT

public:
    explicit DrawOrderView(QWidget *parent);

    void showNumbers(const QList<int> &drawn);
    const QList<int> &numbers() const { return m_drawn; }

    // Where the entry at `place` (1 for the first number drawn) is painted,
    // and the text size of every entry: one place for the painting and the
    // tests.
    QRectF entryRect(int place) const;
    qreal entryPixels() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    QList<int> m_drawn;
    QRectF m_heading;
    QRectF m_grid;
    int m_columns = 1;
    int m_rows = 1;
    qreal m_pixels = 10;
};

} // namespace kalvora::ui
