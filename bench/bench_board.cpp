// The board's cost per full paint, every number drawn: a platform repaint
// (a window uncovered, a resize, the ball panel hidden) paints every cell.
// Late in a draw, 89 numbers drawn, on the screens the room sees: a 1080p
// screen maximised (client 1920 x 1017, board area 1920 x 879; goal at
// most 2 ms) and a 4K one in full screen (board area 3840 x 2022, board
// 3808 x 1982; goal at most 6 ms); also a 1080p full screen and the design
// size. Each figure counts only if the painted image holds every number:
// every cell holds ink of its text colour, the gold one black. Otherwise it
// is reported FAILED.
//
// Also the header band's with the longest titles an operator might paste
// (100,000 characters): one key in the title field, whose release copies the
// whole title to the header, and the header's next paint.

#include "measure.h"
#include "boardpicture.h"
#include "windowdriver.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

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

// What each case's painted image lacked, by case name (empty: every number
// was there).
std::map<std::string, std::string> &imageProblems()
{
    static std::map<std::string, std::string> problems;
    return problems;
}

void paintBoard(benchmark::State &state, const char *name, int width, int height, int count)
{
    DrawnWindow drawn(width, height, count);
    NumberBoard *board = drawn.driver.w.numberBoard;
    QImage image(board->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        board->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    const QString problems = support::boardInkProblems(*board, drawn.driver.drawn(), image);
    imageProblems()[name] = problems.toStdString();
    if (!problems.isEmpty()) {
        std::fprintf(stderr, "%s: the painted board lacks numbers:\n%s\n", name, qPrintable(problems));
        state.SkipWithError("the painted board lacks numbers");
    }
    state.counters["cells"] = 90;
    state.counters["drawn"] = count;
    state.SetLabel(std::to_string(board->width()) + "x" + std::to_string(board->height()) + " board");
}

#define BOARD_CASE(name, width, height, count)                                                                         \
    BENCHMARK_CAPTURE(paintBoard, name, #name, width, height, count)->Unit(benchmark::kMillisecond)
BOARD_CASE(maximised_1080p_89_drawn, 1920, 1017, 89);
BOARD_CASE(fullscreen_4k_89_drawn, 3840, 2160, 89);
BOARD_CASE(fullscreen_1080p_89_drawn, 1920, 1080, 89);
BOARD_CASE(maximised_1080p_none_drawn, 1920, 1017, 0);
BOARD_CASE(design_size_89_drawn, 975, 535, 89);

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

// The figures with a goal: the case, what it measures, its goal in ms.
struct Goal
{
    const char *name;
    const char *what;
    double ms;
};
constexpr Goal Goals[] = {
    {"maximised_1080p_89_drawn", "board full paint, 1920x879 area (board 1888x839), 89 drawn", 2.0},
    {"fullscreen_4k_89_drawn", "board full paint, 3840x2022 area (board 3808x1982), 89 drawn", 6.0},
};

// Prints the table as usual and keeps the figures that have a goal.
class GoalReporter : public benchmark::ConsoleReporter
{
public:
    // Plain text: the figures are read from the output.
    GoalReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }

    std::map<std::string, double> ms;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ms[run.benchmark_name()] = run.GetAdjustedRealTime(); // already in the run's unit, ms
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The board is rendered into an image: no screen is needed.
    support::choosePlatform(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bool failed = false;
    for (const Goal &goal : Goals) {
        const auto problems = imageProblems().find(goal.name);
        if (problems == imageProblems().end())
            continue; // not run (a filter)
        if (!problems->second.empty()) {
            std::printf("FIGURE %s: FAILED (the painted image lacks numbers)\n", goal.what);
            failed = true;
            continue;
        }
        const double ms = reporter.ms.at(std::string("paintBoard/") + goal.name);
        std::printf("FIGURE %s: %.3f ms (goal <= %.1f ms) %s\n", goal.what, ms, goal.ms, ms <= goal.ms ? "MET" : "MISSED");
    }
    return failed ? 1 : 0;
}
