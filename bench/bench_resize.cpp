// A drag of the window's corner from the design size to a 4K full screen
// (3840 x 2160), step by step, as a window manager resizes the window while
// the operator drags: each step is one resize and the event loop's work on
// it (layout, the board's digits rendered for the new size, the paint of the
// whole window), done at once. The figure is the longest step: at least as
// long as the event loop is held at once by any of its parts; goal at most
// 50 ms. Beside it, the board's own share: the same steps with the board
// alone resized and painted into an image. The figures count only if, at
// the end, the board holds every number in its colour; otherwise they are
// reported FAILED.
//
// Usage: bench_resize [steps]   (120 by default)

#include "boardpicture.h"
#include "windowdriver.h"

#include <QApplication>
#include <QImage>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double GoalMs = 50.0;
constexpr QSize From(975, 535);
constexpr QSize To(3840, 2160);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 120;

    // Late in a draw, so that grey, blue and gold digits are all rendered at
    // each size: 45 numbers of the program's own shuffle.
    support::WindowDriver driver{{.deal = {}}};
    TestingDrawWindow &w = driver.w;
    w.resize(From);
    driver.show();
    driver.soundOff();
    driver.secondsDownToOne(w.displaySecondsField);
    driver.drawManually(45);
    QApplication::processEvents();

    double longestMs = 0;
    QSize longestAt;
    double totalMs = 0;
    QElapsedTimer step;
    for (int i = 1; i <= steps; ++i) {
        const QSize size(From.width() + (To.width() - From.width()) * i / steps,
                         From.height() + (To.height() - From.height()) * i / steps);
        step.start();
        w.resize(size);
        QApplication::processEvents();
        // The paint at the new size, which the window system would ask for
        // next: done here, at once, counted in the step.
        w.repaint();
        const double ms = step.nsecsElapsed() / 1e6;
        totalMs += ms;
        if (ms > longestMs) {
            longestMs = ms;
            longestAt = size;
        }
    }

    // The board's own share of a step, the same drag again with only the
    // board resized: its cells and digits for the new size, then its first
    // paint there, into an image of its own.
    double boardLongestMs = 0;
    NumberBoard *grid = w.numberBoard;
    const QRect place = grid->geometry();
    for (int i = 1; i <= steps; ++i) {
        const QSize size(From.width() + (To.width() - From.width()) * i / steps,
                         From.height() + (To.height() - From.height()) * i / steps);
        const BoardLayout layout = BoardLayout::compute(
            static_cast<float>(size.width()),
            static_cast<float>(size.height()) - BoardLayout::HeaderHeight - BoardLayout::BottomHeight,
            QSizeF(BallPanel::Size), QSizeF(OptionsPanel::Size));
        QImage image(layout.board.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white); // its pages are the program's already, as the window's are
        step.start();
        grid->setGeometry(layout.board.toRect());
        grid->setCellSize(layout.columnWidth, layout.cellHeight);
        grid->render(&image);
        boardLongestMs = std::max(boardLongestMs, step.nsecsElapsed() / 1e6);
    }
    grid->setGeometry(place);
    w.resize(From);
    QApplication::processEvents();
    w.resize(To);
    QApplication::processEvents();

    const QImage board = w.numberBoard->grab().toImage();
    const QString problems = support::boardInkProblems(*w.numberBoard, driver.drawn(), board);
    std::printf("%d steps from %dx%d to %dx%d: %.1f ms in all, %.2f ms a step on average, longest %.2f ms at %dx%d\n",
                steps, From.width(), From.height(), To.width(), To.height(), totalMs, totalMs / steps, longestMs,
                longestAt.width(), longestAt.height());
    if (w.size() != To || !problems.isEmpty()) {
        std::fprintf(stderr, "the board at %dx%d lacks numbers:\n%s\n", w.width(), w.height(), qPrintable(problems));
        std::printf("FIGURE drag-resize 975x535 to 3840x2160, longest event-loop block: FAILED (the board lacks numbers)\n");
        return 1;
    }
    std::printf("FIGURE drag-resize 975x535 to 3840x2160, longest event-loop block: %.2f ms (goal <= %.0f ms) %s\n",
                longestMs, GoalMs, longestMs <= GoalMs ? "MET" : "MISSED");
    std::printf("FIGURE drag-resize 975x535 to 3840x2160, the board's share of the longest step (new cells, new "
                "digits, first paint): %.2f ms (goal <= %.0f ms) %s\n",
                boardLongestMs, GoalMs, boardLongestMs <= GoalMs ? "MET" : "MISSED");
    return 0;
}
