// The board's cost per full paint. Every reveal repaints the whole board, and
// each cell's paint walks the drawn list, so the dearest paint is the one
// late in a draw on a large screen: 89 numbers drawn, the window maximised
// on a 1920 x 1080 screen (client 1920 x 1017, board area 1920 x 879).
// Goal: at most 4 ms, a quarter of a 60 Hz frame.

#include "Unit1.h"
#include "ballrotation.h"
#include "startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr double GoalMs = 4.0;

// A window of the given client size with `count` numbers drawn by the
// handlers, as the operator's clicks and the clock would run them (manual
// draw, display seconds 1, no sound).
struct DrawnWindow
{
    TForm1 window;

    DrawnWindow(int width, int height, int count)
    {
        window.resize(width, height);
        window.show();
        QApplication::processEvents();
        window.CheckBox1->setChecked(false);
        window.RadioButton2->setChecked(true);
        for (int i = 0; i < 4; ++i)
            window.runGuarded([this] { window.EditButton2Click(); });
        window.runGuarded([this] { window.Button4Click(); });
        for (int i = 0; i < count; ++i) {
            window.runGuarded([this] { window.Button2Click(); });
            window.FloatAnimation1->finishNow();
            window.runGuarded([this] { window.Timer1Timer(); });
        }
        QApplication::processEvents();
        if (window.Memo1.count() != count || window.boardLayout().board.width() != width - 32) {
            std::fprintf(stderr, "board set-up failed: %d drawn, board %g wide\n", window.Memo1.count(),
                         window.boardLayout().board.width());
            std::exit(1);
        }
    }
};

void paintBoard(benchmark::State &state, int width, int height, int count)
{
    DrawnWindow drawn(width, height, count);
    QTableWidget *board = drawn.window.StringGrid1;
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
