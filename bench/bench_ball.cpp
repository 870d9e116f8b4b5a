// The ball's cost per frame: during a turn the view paints about sixty
// frames a second, so one frame must stay well under a millisecond. A frame
// counts only if it shows the ball (its blue front on the view's
// background); otherwise the case ends in an error.

#include "ballview.h"
#include "boardpicture.h"
#include "colors.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr QRgb WindowBackground = Colors::ViewBackground;

// One frame mid-turn, with the walls and the front cap all in sight.
void frameMidTurn(benchmark::State &state, const char *text)
{
    BallView view;
    view.setBackgroundColor(QColor::fromRgba(WindowBackground));
    view.setText(QString::fromLatin1(text));
    view.setAngle(35);
    QImage image(217, 193, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        view.render(painter, QRectF(image.rect()));
    }
    // The frame timed holds the ball: its blue front, over a good part of
    // the view, on the view's background.
    const int front = support::pixelsOfColour(image, Colors::Blue, 24);
    const int background = support::pixelsOfColour(image, WindowBackground, 2);
    if (front < 300 || background < 217 * 193 / 4) {
        std::fprintf(stderr, "the ball's frame shows %d pixels of its blue front, %d of background\n", front,
                     background);
        state.SkipWithError("the frame does not show the ball");
    }
    state.counters["front_pixels"] = front;
}
BENCHMARK_CAPTURE(frameMidTurn, eighty_eight, "88")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameMidTurn, question_mark, "?")->Unit(benchmark::kMicrosecond);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv); // the view is a widget
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
