// The ball's cost per frame: during a turn the view paints about sixty
// frames a second, so one frame must stay well under a millisecond at the
// design size, and within 4 ms at its largest, in a 4K full screen. A frame
// counts only if it shows the ball (its blue front on the view's
// background); otherwise the case ends in an error.

#include "measure.h"
#include "ball/ballview.h"
#include "boardpicture.h"
#include "look/colors.h"
#include "look/viewscale.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace kalvora::ui;

namespace {

constexpr QRgb WindowBackground = Colors::ViewBackground;

// The ball's view at the design size, and grown with the room's scale in a
// 3840 x 2160 full screen.
constexpr QSize DesignView{217, 193};
const QSize FullScreen4KView = ViewScale::of(QSize(3840, 2160), true).size(DesignView);

// One frame mid-turn, with the walls and the front cap all in sight.
void frameMidTurn(benchmark::State &state, const char *text, QSize size)
{
    BallView view;
    view.setBackgroundColor(QColor::fromRgba(WindowBackground));
    view.setText(QString::fromLatin1(text));
    view.setAngle(35);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        view.render(painter, QRectF(image.rect()));
    }
    // The frame timed holds the ball: its blue front, over a good part of
    // the view, on the view's background.
    const int front = support::pixelsOfColour(image, Colors::Blue, 24);
    const int background = support::pixelsOfColour(image, WindowBackground, 2);
    const double area = double(size.width()) * size.height();
    if (front < 300 * area / (217 * 193) || background < area / 4) {
        std::fprintf(stderr, "the ball's frame shows %d pixels of its blue front, %d of background\n", front,
                     background);
        state.SkipWithError("the frame does not show the ball");
    }
    state.counters["front_pixels"] = front;
}
BENCHMARK_CAPTURE(frameMidTurn, eighty_eight, "88", DesignView)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameMidTurn, question_mark, "?", DesignView)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameMidTurn, eighty_eight_4k_full_screen, "88", FullScreen4KView)->Unit(benchmark::kMicrosecond);

// A new text: the outline is taken from the font and flattened again.
void newText(benchmark::State &state)
{
    BallView view;
    bool question = false;
    for (auto _ : state) {
        view.setText(question ? QStringLiteral("?") : QStringLiteral("88"));
        question = !question;
    }
}
BENCHMARK(newText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    support::choosePlatform(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv); // the view is a widget
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
