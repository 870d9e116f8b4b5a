// The number's voice, measured at a sound card: a private sound server with
// a null sink, and a recording of its monitor.
//   - latency: from the first painted frame of the ball showing the number
//     to the first sample of its voice at the card, over real reveals (the
//     ball's real turn, the window on the current display), and over balls
//     called from the hall's cage (typed, then Enter); goal: every voice
//     within the lip-sync limits, no more than 15 ms before its frame and no
//     more than 45 ms after it;
//   - a voice that cuts another: a ball called from the cage 50 ms after
//     another, from its frame, and R pressed 0.3 s after R, from the key;
//     goal: every one heard within 50 ms;
//   - opening: setting the file name (open and decode) of the longest of the
//     90 recordings; goal: 3 ms or less;
//   - soak: 200 sounded reveals in a row, every one heard at the card, and
//     resident memory flat (growth under 2 MB).
// bash scripts/bench.sh runs it on a virtual X server.

#include "buildsounds.h"
#include "eventloop.h"
#include "framecounter.h"
#include "measure.h"
#include "soundserver.h"
#include "windowdriver.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

using support::HearTimeoutMs;
using support::median;
using support::residentKb;
using support::runUntil;
using support::WindowDriver;

constexpr double EarliestGoalMs = -15;
constexpr double LatestGoalMs = 45;
constexpr double CutGoalMs = 50;
constexpr int CutCalls = 7;
constexpr double OpenGoalMs = 3;
constexpr double SoakGrowthGoalMb = 2;
constexpr int LatencyReveals = 7;
constexpr int SoakReveals = 200;

// The longest of the 90 recordings beside this program, or empty.
QString longestRecording(const QString &folder)
{
    QString longest;
    qint64 longestMs = 0;
    for (int n = 1; n <= 90; ++n) {
        const QString path = folder + QStringLiteral("/%1.mp3").arg(n);
        if (!QFileInfo(path).isFile())
            return {};
        if (const qint64 ms = support::recordingMs(path); ms > longestMs) {
            longestMs = ms;
            longest = path;
        }
    }
    return longest;
}

void openingTime(const QString &folder)
{
    const QString path = longestRecording(folder);
    if (path.isEmpty()) {
        std::printf("FIGURE sound opening: not measured, no number sounds in %s\n", qPrintable(folder));
        return;
    }
    NumberSound sound;
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        const qint64 start = support::steadyNowNs();
        sound.setFileName(path);
        times.push_back((support::steadyNowNs() - start) / 1e6);
    }
    std::printf("  longest recording %s, %lld ms; set file name: median %.3f ms, worst %.3f ms over %zu\n",
                qPrintable(QFileInfo(path).fileName()), static_cast<long long>(support::recordingMs(path)), median(times),
                *std::max_element(times.begin(), times.end()), times.size());
    std::printf("FIGURE sound opening (open and decode) of the longest recording: %.3f ms (goal <= %.0f ms) %s\n",
                median(times), OpenGoalMs, median(times) <= OpenGoalMs ? "MET" : "MISSED");
}

// Brings the next number onto the ball, as the operator does, and returns
// it.
using NextNumber = std::function<QString()>;

// Play, as the operator presses it, then the draw's own turn of the ball.
QString revealed(WindowDriver &d)
{
    const QString number = QString::number(d.w.basket.at(0));
    d.click(d.w.playPicture);
    return number;
}

// A ball from the hall's cage: its number typed, then Enter.
QString called(WindowDriver &d)
{
    const QString number = QString::number(d.w.basket.at(d.w.basket.count() - 1));
    for (const QChar digit : number)
        QTest::keyClick(d.w.windowHandle(), digit.toLatin1());
    QTest::keyClick(d.w.windowHandle(), Qt::Key_Return);
    return number;
}

void latency(WindowDriver &d, support::SinkRecorder &card, const char *how, const NextNumber &next)
{
    TestingDrawWindow &w = d.w;
    // The frame starts being drawn when it is noted; it reaches the screen a
    // little later, so the latency measured from there errs long.
    support::FrameCounter frames(w.ballView);
    std::vector<double> latencies;
    for (int reveal = 1; reveal <= LatencyReveals; ++reveal) {
        runUntil([&card] { return card.silentFor(300); }, HearTimeoutMs);
        const qsizetype mark = card.samples();
        frames.clear();
        const QString number = next();
        const auto painted = [&frames, &number] { return frames.firstPaintedNs(number); };
        if (!runUntil([&] { return painted() >= 0 && card.firstLoud(mark) >= 0; }, HearTimeoutMs)) {
            std::printf("  reveal %d: %s\n", reveal, painted() < 0 ? "no frame" : "no voice heard");
            continue;
        }
        const double ms = (card.arrivalNs(card.firstLoud(mark)) - painted()) / 1e6;
        latencies.push_back(ms);
        std::printf("  reveal %d, number %s: voice %.1f ms after the frame\n", reveal,
                    qPrintable(w.ballView->text()), ms);
        // The display seconds end; play is given back.
        while (w.displayCountdown->isActive())
            d.tickDisplay();
    }
    if (latencies.size() < 5) {
        std::printf("FIGURE sound latency%s: not measured, %zu numbers heard\n", how, latencies.size());
        return;
    }
    const double m = median(latencies);
    const double earliest = *std::min_element(latencies.begin(), latencies.end());
    const double latest = *std::max_element(latencies.begin(), latencies.end());
    const bool met = latencies.size() == LatencyReveals && earliest >= EarliestGoalMs && latest <= LatestGoalMs;
    std::printf("FIGURE sound latency%s, frame to voice at the card: median %.1f ms, %.1f to %.1f ms over %zu "
                "numbers (goal: each within %.0f to +%.0f ms) %s\n",
                how, m, earliest, latest, latencies.size(), EarliestGoalMs, LatestGoalMs, met ? "MET" : "MISSED");
}

// The voice of a ball called from the cage 50 ms after another (from its
// frame), or of R pressed 0.3 s after R (from the key), which cuts the voice
// still playing; found in the card's recording by its own shape.
void cut(WindowDriver &d, support::SinkRecorder &card, bool repeat)
{
    TestingDrawWindow &w = d.w;
    support::FrameCounter frames(w.ballView);
    std::vector<double> latencies;
    for (int call = 1; call <= CutCalls; ++call) {
        runUntil([&card] { return card.silentFor(300); }, HearTimeoutMs);
        qsizetype mark = card.samples();
        called(d);
        if (repeat) {
            runUntil([&] { return card.firstLoud(mark) >= 0 && card.silentFor(300); }, HearTimeoutMs);
            mark = card.samples();
            QTest::keyClick(w.windowHandle(), Qt::Key_R);
        }
        const qsizetype apart = mark + qsizetype(support::SinkRecorder::Rate) * (repeat ? 300 : 50) / 1000;
        runUntil([&] { return card.samples() >= apart; }, HearTimeoutMs);
        frames.clear();
        mark = card.samples();
        const qint64 pressed = support::steadyNowNs();
        const QString number = repeat ? w.latestNumber() : called(d);
        if (repeat)
            QTest::keyClick(w.windowHandle(), Qt::Key_R);
        const auto asked = [&] { return repeat ? pressed : frames.firstPaintedNs(number); };
        runUntil([&] { return asked() >= 0 && card.firstLoud(mark) >= 0 && card.silentFor(300); }, HearTimeoutMs);
        const qsizetype at = support::findVoice(
            card.recorded(mark), 0, support::asRecorded(decodeRecording(d.soundFile(number.toInt()))));
        if (asked() < 0 || at < 0) {
            std::printf("  call %d, number %s: %s\n", call, qPrintable(number), asked() < 0 ? "no frame" : "voice not found");
            continue;
        }
        const double ms = (card.arrivalNs(mark + at) - asked()) / 1e6;
        latencies.push_back(ms);
        std::printf("  call %d, number %s: voice %.1f ms after the %s\n", call, qPrintable(number), ms,
                    repeat ? "key" : "frame");
        while (w.displayCountdown->isActive())
            d.tickDisplay();
    }
    const char *what = repeat ? "R 0.3 s after R, key" : "a ball called 50 ms after another, frame";
    if (latencies.empty()) {
        std::printf("FIGURE sound latency, %s to voice: not measured\n", what);
        return;
    }
    const double latest = *std::max_element(latencies.begin(), latencies.end());
    const double earliest = *std::min_element(latencies.begin(), latencies.end());
    const bool met = latencies.size() == CutCalls && earliest >= EarliestGoalMs && latest <= CutGoalMs;
    std::printf("FIGURE sound latency, %s to voice at the card: median %.1f ms, %.1f to %.1f ms over %zu "
                "(goal: each within %.0f to +%.0f ms) %s\n",
                what, median(latencies), earliest, latest, latencies.size(), EarliestGoalMs, CutGoalMs,
                met ? "MET" : "MISSED");
}

void soak(WindowDriver &d, support::SinkRecorder &card)
{
    TestingDrawWindow &w = d.w;
    int heard = 0;
    long rssStart = 0;
    for (int reveal = 1; reveal <= SoakReveals; ++reveal) {
        if (w.basket.isEmpty())
            d.newDraw();
        runUntil([&card] { return card.silentFor(100); }, HearTimeoutMs);
        const qsizetype mark = card.samples();
        card.forgetBefore(mark);
        d.click(w.playPicture);
        d.finishTurn();
        if (runUntil([&] { return card.firstLoud(mark) >= 0; }, HearTimeoutMs))
            ++heard;
        else
            std::printf("  reveal %d (number %s) not heard\n", reveal, qPrintable(w.ballView->text()));
        while (w.displayCountdown->isActive())
            d.tickDisplay();
        if (reveal == 10)
            rssStart = residentKb();
    }
    runUntil([&card] { return card.silentFor(300); }, HearTimeoutMs);
    const double growth = (residentKb() - rssStart) / 1024.0;
    std::printf("FIGURE sound soak: %d of %d sounded reveals heard at the card (goal all) %s\n", heard, SoakReveals,
                heard == SoakReveals ? "MET" : "MISSED");
    std::printf("FIGURE sound soak memory, reveals 10 to %d: %+.2f MB (goal < %.0f MB) %s\n", SoakReveals, growth,
                SoakGrowthGoalMb, growth < SoakGrowthGoalMb ? "MET" : "MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    support::choosePlatform(true);
    support::SoundServer server;
    const QString started = server.start();
    if (!started.isEmpty()) {
        std::printf("FIGURE sound latency: not measured, %s\n", qPrintable(started));
        return 1;
    }
    server.usePrivately();
    QApplication app(argc, argv);
    std::printf("Sound at a null sink, platform %s\n", qPrintable(QApplication::platformName()));
    support::SinkRecorder card;
    const QString recording = card.start(server);
    if (!recording.isEmpty()) {
        std::printf("FIGURE sound latency: not measured, %s\n", qPrintable(recording));
        return 1;
    }

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/numeros");
    std::printf("Opening a sound\n");
    openingTime(folder);

    // The program's own shuffle and sounds, on Qt's clock.
    WindowDriver d({.deal = {}, .sounds = support::Sounds::Build, .clock = support::Clock::Real});
    TestingDrawWindow &w = d.w;
    d.show();
    runUntil([] { return !QMediaDevices::defaultAudioOutput().isNull(); }, HearTimeoutMs);
    w.soundBox->setChecked(true);
    d.clickBox(w.manualRadio);
    d.click(w.closeButton);

    std::printf("Latency\n");
    latency(d, card, "", [&d] { return revealed(d); });
    std::printf("Soak\n");
    soak(d, card);

    std::printf("Latency from the hall's cage\n");
    d.click(w.optionsPicture);
    d.click(w.newDrawButton);
    d.clickBox(w.cageRadio);
    d.click(w.closeButton);
    latency(d, card, " from the cage", [&d] { return called(d); });
    std::printf("A voice that cuts another\n");
    cut(d, card, false);
    cut(d, card, true);
    return 0;
}
