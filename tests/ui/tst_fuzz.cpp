// Random sequences of everything the operator and the clock can do to the
// real window: clicks on every control that is on screen and enabled, the
// ticks of both countdowns while they run, the ends of running rotations and
// resizes, checked after every single event. Every few thousand events a
// fixed recipe (options, "Nouveau tirage" if the basket is empty, "Fermer",
// play) must start a rotation: whatever happened, the draw can go on.
//
// The seed is printed at the start of each run. Replay a run with
// KALVORA_FUZZ_SEED=<seed>; KALVORA_FUZZ_EVENTS sets the number of events.

#include "windowdriver.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <deque>
#include <functional>

namespace {

constexpr int DefaultEvents = 100000;
constexpr int LivenessEvery = 4000;
constexpr int EventLoopEvery = 250;
constexpr int MouseEvery = 50; // one click in so many goes through the real mouse path

std::uint64_t seedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("KALVORA_FUZZ_SEED").toULongLong(&ok);
    return ok ? seed : QRandomGenerator::global()->generate64();
}

int eventsFromEnvironment()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("KALVORA_FUZZ_EVENTS", &ok);
    return ok && events > 0 ? events : DefaultEvents;
}

bool reachable(const QWidget *control)
{
    return control->isVisible() && control->isEnabled();
}

} // namespace

class TestFuzz : public QObject
{
    Q_OBJECT

private slots:
    void randomEventsKeepTheDrawWholeAndAlive();
};

struct FuzzRun
{
    struct Event
    {
        const char *name;
        std::function<double()> weight; // 0: the event cannot happen now
        std::function<void()> deliver;
    };

    explicit FuzzRun(std::uint64_t seed)
        : seed(seed)
        , engine(seed)
        , driver({.deal = kalvora::test::seeded(seed ^ 0x9e3779b97f4a7c15ULL), .sounds = support::Sounds::Copied})
        , w(driver.w)
        , withSound(driver.hasSounds())
    {
        defineEvents();
    }

    bool chance(double p) { return std::bernoulli_distribution(p)(engine); }

    void click(QWidget *control, const std::function<void()> &handler)
    {
        if (++clicks % MouseEvery == 0) {
            // The whole road of a real click: the window system's delivery,
            // hit-testing, the widget's own press/release logic and its signal.
            driver.click(control);
        } else {
            handler();
        }
    }

    void defineEvents()
    {
        auto stepWeight = [this](QLineEdit *field, bool up) {
            const int value = field->text().toInt();
            if (up)
                return value >= 6 ? 0.2 : 1.0;
            return value > 1 ? 1.5 : 0.2;
        };

        events = {
            Event{"play", [this] { return reachable(w.playPicture) ? 6.0 : 0.0; },
                  [this] { click(w.playPicture, [this] { emit w.playPicture->clicked(); }); }},
            Event{"pause", [this] { return reachable(w.pausePicture) ? 2.0 : 0.0; },
                  [this] { click(w.pausePicture, [this] { emit w.pausePicture->clicked(); }); }},
            Event{"options", [this] { return reachable(w.optionsPicture) ? 1.0 : 0.0; },
                  [this] { click(w.optionsPicture, [this] { emit w.optionsPicture->clicked(); }); }},
            Event{"Fermer", [this] { return reachable(w.closeButton) ? 5.0 : 0.0; },
                  [this] { click(w.closeButton, [this] { w.closeButton->click(); }); }},
            Event{"Nouveau tirage", [this] { return reachable(w.newDrawButton) ? 0.3 : 0.0; },
                  [this] { click(w.newDrawButton, [this] { w.newDrawButton->click(); }); }},
            Event{"Tirage automatique", [this] { return reachable(w.automaticRadio) ? 0.7 : 0.0; },
                  [this] { click(w.automaticRadio, [this] { w.automaticRadio->click(); }); }},
            Event{"Tirage manuel", [this] { return reachable(w.manualRadio) ? 0.7 : 0.0; },
                  [this] { click(w.manualRadio, [this] { w.manualRadio->click(); }); }},
            Event{"display +", [=, this] { return reachable(w.displayPlusButton) ? stepWeight(w.displaySecondsField, true) : 0.0; },
                  [this] { click(w.displayPlusButton, [this] { w.displayPlusButton->click(); }); }},
            Event{"display -", [=, this] { return reachable(w.displayMinusButton) ? stepWeight(w.displaySecondsField, false) : 0.0; },
                  [this] { click(w.displayMinusButton, [this] { w.displayMinusButton->click(); }); }},
            Event{"pause +", [=, this] { return reachable(w.pausePlusButton) ? stepWeight(w.pauseSecondsField, true) : 0.0; },
                  [this] { click(w.pausePlusButton, [this] { w.pausePlusButton->click(); }); }},
            Event{"pause -", [=, this] { return reachable(w.pauseMinusButton) ? stepWeight(w.pauseSecondsField, false) : 0.0; },
                  [this] { click(w.pauseMinusButton, [this] { w.pauseMinusButton->click(); }); }},
            // Sound on stays rare and short: each sounded reveal opens a file.
            Event{"sound box",
                  [this] {
                      if (!reachable(w.soundBox))
                          return 0.0;
                      if (w.soundBox->isChecked())
                          return 3.0;
                      return withSound ? 0.05 : 0.0;
                  },
                  [this] { click(w.soundBox, [this] { w.soundBox->click(); }); }},
            Event{"title key", [this] { return reachable(w.titleField) ? 0.3 : 0.0; },
                  [this] {
                      if (w.titleField->text().size() > 30)
                          QTest::keyClick(w.titleField, Qt::Key_Backspace);
                      else
                          QTest::keyClick(w.titleField, static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(engine)));
                  }},
            Event{"display tick", [this] { return w.displayCountdown->isActive() ? 8.0 : 0.0; },
                  [this] { driver.tickDisplay(); }},
            Event{"pause tick", [this] { return w.pauseCountdown->isActive() ? 8.0 : 0.0; },
                  [this] { driver.tickPause(); }},
            Event{"rotation end", [this] { return w.ballRotation->isRunning() ? 6.0 : 0.0; },
                  [this] { driver.finishTurn(); }},
            Event{"resize", [] { return 0.05; },
                  [this] {
                      const int width = std::uniform_int_distribution<int>(975, 1600)(engine);
                      const int height = std::uniform_int_distribution<int>(535, 1000)(engine);
                      w.resize(chance(0.2) ? QSize(975, 535) : QSize(width, height));
                  }},
        };
        counts.assign(events.size(), 0);
    }

    // The event loop runs now and then: paints with the state of the moment,
    // deferred deletions, and the audio output's messages.
    void turnEventLoop() { QCoreApplication::processEvents(); }

    QString check()
    {
        QString broken = driver.broken();
        if (broken.isEmpty() && w.headerTitle->text() != w.titleField->text() && titleTyped)
            broken = QStringLiteral("the header title is not the title field's text");
        return broken;
    }

    // From any state the operator gets a reveal going with the same few
    // actions.
    QString liveness()
    {
        const auto step = [this](QWidget *control, const char *what) -> QString {
            if (!reachable(control))
                return QStringLiteral("liveness: %1 cannot be clicked").arg(QLatin1String(what));
            driver.click(control);
            return check();
        };
        QString broken = step(w.optionsPicture, "the options picture");
        if (broken.isEmpty() && w.basket.isEmpty())
            broken = step(w.newDrawButton, "\"Nouveau tirage\"");
        if (broken.isEmpty())
            broken = step(w.closeButton, "\"Fermer\"");
        if (broken.isEmpty())
            broken = step(w.playPicture, "the play picture");
        if (broken.isEmpty() && !w.ballRotation->isRunning())
            broken = QStringLiteral("liveness: play started no rotation");
        if (broken.isEmpty() && (w.ballPanel->isHidden() || w.ballView->text() != QLatin1String("?")))
            broken = QStringLiteral("liveness: the ball panel does not show \"?\"");
        return broken;
    }

    QString describe(int index, const QString &broken) const
    {
        QStringList lastEvents;
        for (const QString &name : history)
            lastEvents << name;
        return QStringLiteral("KALVORA_FUZZ_SEED=%1, event %2: %3\nlast events: %4")
            .arg(seed)
            .arg(index)
            .arg(broken, lastEvents.join(QStringLiteral(", ")));
    }

    // Runs `total` events; an empty result means every check held.
    QString run(int total)
    {
        QString broken = check();
        std::vector<double> weights(events.size());
        for (int index = 1; index <= total && broken.isEmpty(); ++index) {
            if (index % LivenessEvery == 0) {
                remember(QStringLiteral("[liveness recipe]"));
                broken = liveness();
                ++livenessRuns;
            } else {
                for (std::size_t e = 0; e < events.size(); ++e)
                    weights[e] = events[e].weight();
                const auto pick = static_cast<std::size_t>(
                    std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(engine));
                remember(QString::fromLatin1(events[pick].name));
                ++counts[pick];
                noteSound(pick);
                if (std::string_view(events[pick].name) == "title key")
                    titleTyped = true;
                events[pick].deliver();
                broken = check();
                if (broken.isEmpty())
                    broken = checkSound(pick);
                if (broken.isEmpty() && std::string_view(events[pick].name) == "resize")
                    broken = checkLayout();
                if (broken.isEmpty())
                    broken = checkCountdown(pick);
            }
            if (broken.isEmpty() && index % EventLoopEvery == 0) {
                turnEventLoop();
                broken = check();
            }
            if (!broken.isEmpty())
                return describe(index, broken);
            if (w.statusText->text() == QStringLiteral("Tirage terminé") && !drawOverSeen) {
                ++drawsEnded;
                drawOverSeen = true;
            } else if (w.statusText->text() != QStringLiteral("Tirage terminé")) {
                drawOverSeen = false;
            }
        }
        return broken;
    }

    // A rotation end with the sound box ticked asks the player for exactly
    // the new number's file; with it unticked the player is not touched.
    void noteSound(std::size_t pick)
    {
        soundBefore = w.numberSound->fileName();
        drawnBefore = w.drawnList.count();
        soundWanted = std::string_view(events[pick].name) == "rotation end" && w.soundBox->isChecked();
    }

    QString checkSound(std::size_t pick)
    {
        if (std::string_view(events[pick].name) != "rotation end")
            return {};
        if (w.drawnList.count() != drawnBefore + 1)
            return QStringLiteral("a rotation ended without taking a number");
        const QString latest = QString::fromStdString(w.drawnList.at(w.drawnList.count() - 1));
        const QString sound = NumberSound::soundPath(driver.programDir(), latest);
        if (!soundWanted)
            return w.numberSound->fileName() == soundBefore
                ? QString()
                : QStringLiteral("the player was touched with the sound box unticked");
        ++soundedReveals;
        if (w.numberSound->fileName() != sound)
            return QStringLiteral("the player was given \"%1\" for number %2").arg(w.numberSound->fileName(), latest);
        return {};
    }

    // A countdown ends at the tick at which its count reaches or passes its
    // setting as it reads then, even one lowered below the count meanwhile.
    QString checkCountdown(std::size_t pick)
    {
        const std::string_view name = events[pick].name;
        const kalvora::DrawState state = w.state();
        if (name == "display tick" && w.displayCountdown->isActive() && state.display.ticks >= w.displaySecondsField->text().toInt())
            return QStringLiteral("the display countdown runs on at %1 of %2").arg(state.display.ticks).arg(w.displaySecondsField->text());
        if (name == "pause tick" && w.pauseCountdown->isActive() && state.pause.ticks >= w.pauseSecondsField->text().toInt())
            return QStringLiteral("the pause countdown runs on at %1 of %2").arg(state.pause.ticks).arg(w.pauseSecondsField->text());
        return {};
    }

    // A resize lays the board out for the new size at once.
    QString checkLayout()
    {
        const BoardLayout expected = BoardLayout::compute(
            static_cast<float>(w.width()),
            static_cast<float>(w.height()) - BoardLayout::HeaderHeight - BoardLayout::BottomHeight,
            QSizeF(w.ballPanel->size()), QSizeF(w.optionsPanel->size()));
        if (w.boardLayout().board != expected.board || w.boardLayout().cellHeight != expected.cellHeight)
            return QStringLiteral("the board is not laid out for %1 x %2").arg(w.width()).arg(w.height());
        return {};
    }

    void remember(const QString &name)
    {
        history.push_back(name);
        if (history.size() > 25)
            history.pop_front();
    }

    std::uint64_t seed;
    std::mt19937_64 engine;
    support::WindowDriver driver; // on the stepped clock: ticks and rotation ends come only from the run
    TestingDrawWindow &w;
    bool withSound;

    std::vector<Event> events;
    std::vector<int> counts;
    std::deque<QString> history;
    int clicks = 0;
    int livenessRuns = 0;
    int drawsEnded = 0;
    int soundedReveals = 0;
    bool drawOverSeen = false;
    bool titleTyped = false;
    QString soundBefore;
    int drawnBefore = 0;
    bool soundWanted = false;
};

void TestFuzz::randomEventsKeepTheDrawWholeAndAlive()
{
    const std::uint64_t seed = seedFromEnvironment();
    const int total = eventsFromEnvironment();
    qInfo("fuzz seed: %llu (replay with KALVORA_FUZZ_SEED=%llu), %d events",
          static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed), total);

    FuzzRun run(seed);
    if (!run.withSound)
        qInfo("no number sounds in this build: the sound box stays unticked");
    QVERIFY(run.driver.show());
    // Sound starts off; the run ticks it now and then.
    run.w.soundBox->click();
    QVERIFY(!run.w.soundBox->isChecked());

    const QString broken = run.run(total);

    QStringList tally;
    for (std::size_t e = 0; e < run.events.size(); ++e)
        tally << QStringLiteral("%1 %2").arg(QLatin1String(run.events[e].name)).arg(run.counts[e]);
    qInfo("%d events; %d new draws, %d draws ended, %d sounded reveals, %d liveness recipes", total,
          run.driver.random().reseeds(), run.drawsEnded, run.soundedReveals, run.livenessRuns);
    qInfo("%s", qPrintable(tally.join(QStringLiteral(", "))));

    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    // The run must have gone through whole draws, not only their starts.
    QVERIFY2(run.drawsEnded > 0 || total < DefaultEvents, "no draw reached its end");
}

QTEST_MAIN(TestFuzz)
#include "tst_fuzz.moc"
