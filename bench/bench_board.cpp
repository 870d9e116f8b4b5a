// The board's cost per full paint. Every reveal repaints the whole board, and
// each cell's paint walks the drawn list, so the dearest paint is the one
// late in a draw on a large screen: 89 numbers drawn, the window maximised
// on a 1920 x 1080 screen (client 1920 x 1017, board area 1920 x 879).
// Goal: at most 4 ms, a quarter of a 60 Hz frame.
//
// Also the header band's with the longest titles an operator might paste
// (100,000 characters): one key in the title field, whose release copies the
// whole title to the header, and the header's next paint.

#include "windowdriver.h"

#include <startup.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr double GoalMs = 4.0;

// A window of the given client size with `count` numbers drawn of the
// program's own shuffle, by the operator's clicks and the clock's ticks
// (manual draw, display seconds 1, no sound).
struct DrawnWindow
{
    support::WindowDriver driver{{.deal = {}}};

    DrawnWindow(int width, int height, int count)
    {
        TestingDrawWindow &window = driver.w;
        window.resize(width, height);
        driver.show();
        QApplication::processEvents();
        driver.soundOff();
        driver.secondsDownToOne(window.displaySecondsField);
        driver.drawManually(count);
        QApplication::processEvents();
        if (window.boardLayout().board.width() != width - 32) {
            std::fprintf(stderr, "board set-up failed: board %g wide\n", window.boardLayout().board.width());
            std::exit(1);
        }
    }
};

void paintBoard(benchmark::State &state, int width, int height, int count)
{
    DrawnWindow drawn(width, height, count);
    QTableWidget *board = drawn.driver.w.numberBoard;
    QImage image(board->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        board->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cells"] = 90;
    state.counters["drawn"] = count;
    state.SetLabel(std::to_string(board->width()) + "x" + std::to_string(board->height()) + " board");
}

BENCHMARK_CAPTURE(paintBoard, maximised_89_drawn, 1920, 1017, 89)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintBoard, maximised_none_drawn, 1920, 1017, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paintBoard, design_size_89_drawn, 975, 535, 89)->Unit(benchmark::kMillisecond);

QString longTitle(bool spaces)
{
    return spaces ? QStringLiteral("Kalvora ").repeated(12500) : QString(100000, QLatin1Char('W'));
}

// One key typed at the end of a pasted title: its release copies the whole
// title to the header band.
void titleKey(benchmark::State &state, bool spaces)
{
    support::WindowDriver driver;
    TestingDrawWindow &w = driver.w;
    driver.show();
    driver.click(w.titleField);
    w.titleField->insert(longTitle(spaces)); // as a paste: no key is released in the field
    for (auto _ : state)
        QTest::keyClick(w.titleField, Qt::Key_Z);
    if (w.headerTitle->text() != w.titleField->text()) {
        std::fprintf(stderr, "the header does not show the title field's text\n");
        std::exit(1);
    }
    state.SetLabel(std::to_string(w.titleField->text().size()) + " characters at the end");
}
BENCHMARK_CAPTURE(titleKey, title_100000_characters, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(titleKey, title_100000_without_a_space, false)->Unit(benchmark::kMillisecond);

// The header band's paint with such a title.
void headerPaint(benchmark::State &state, bool spaces)
{
    support::WindowDriver driver;
    TestingDrawWindow &w = driver.w;
    driver.show();
    driver.click(w.titleField);
    w.titleField->insert(longTitle(spaces));
    QTest::keyClick(w.titleField, Qt::Key_Z);
    for (auto _ : state) {
        const QPixmap header = w.headerBand->grab();
        benchmark::DoNotOptimize(header.cacheKey());
    }
}
BENCHMARK_CAPTURE(headerPaint, title_100000_characters, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(headerPaint, title_100000_without_a_space, false)->Unit(benchmark::kMillisecond);

// Prints the table as usual and keeps the figure that has a goal.
class GoalReporter : public benchmark::ConsoleReporter
{
public:
    // Plain text: the figures are read from the output.
    GoalReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }

    double maximisedMs = -1;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.benchmark_name().find("maximised_89_drawn") != std::string::npos)
                maximisedMs = run.GetAdjustedRealTime(); // already in the run's unit, ms
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The board is rendered into an image: no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program runs: large numbers from the glyph cache.
    // KALVORA_BENCH_QT_GLYPH_CACHE=default measures Qt's own 64 px limit.
    if (qEnvironmentVariable("KALVORA_BENCH_QT_GLYPH_CACHE") != QLatin1String("default"))
        prepareApplicationEnvironment();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.maximisedMs >= 0)
        std::printf("FIGURE board full paint, 1920x879 area, 89 drawn%s: %.3f ms (goal <= %.1f ms) %s\n",
                    qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE") ? "" : " (Qt's default glyph cache)",
                    reporter.maximisedMs, GoalMs, reporter.maximisedMs <= GoalMs ? "MET" : "MISSED");
    return 0;
}
