// A walk through evenings on the real window: random sequences of
// everything the operator and the clock can do, clicks on every control that
// is on screen and enabled, the program's keys wherever the focus has
// landed (as a presenter remote sends them), balls typed from the hall's
// cage, the ticks of both countdowns while they run, the ends of running
// rotations and resizes, checked after every single event. Every few
// thousand events a fixed recipe (options, the automatic draw if the cage
// was chosen, "Nouveau tirage" if the basket is empty, "Fermer", play) must
// start a rotation: whatever happened, the draw can go on.
//
// Besides the draw's own checks, the walk keeps a model of its own of what
// the operator should see, written from the key table and the cage's rules:
// the numbers drawn, the panels and bands open, the cage's entry; the window
// must agree with it after each event, no board cell ever changes (the walk
// edits none), V opens the card check wherever no text is typed, and every
// 1,000 events the board's picture shows the model's numbers.
//
// The seed is printed at the start of each run. Replay a run with
// KALVORA_FUZZ_SEED=<seed>; KALVORA_FUZZ_EVENTS sets the number of events
// (short in the suite; a soak runs a million).

#include "boardpicture.h"
#include "windowdriver.h"

#include "window/windowkeys.h"

#include <QRandomGenerator>
#include <QtTest>

#include <QApplication>
#include <QRegularExpression>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

using namespace kalvora::ui;

namespace {

constexpr int DefaultEvents = 50000;
constexpr int LivenessEvery = 4000;
constexpr int EventLoopEvery = 250;
constexpr int MouseEvery = 50; // one click in so many goes through the real mouse path
constexpr int PictureEvery = 1000;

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

    // What the operator should see, by the walk's own reckoning.
    struct Model
    {
        QStringList drawn;
        bool options = true; // open at start
        bool card = false;
        bool band = false;
        bool fullScreen = false;
        QString entry;
        bool entryRefused = false;
        bool cageUnderCard = false; // the cage's entry waits under the card check, as typed
        kalvora::DrawMode chosen = kalvora::DrawMode::Automatic;
        int calledFromCage = 0; // the latest numbers called from the cage, none of the program's after them
        // The draw the latest new draw discarded, while Ctrl+Z may bring it
        // back: until the new draw takes a number or starts a reveal.
        struct Discarded
        {
            QStringList drawn;
            int calledFromCage = 0;
            std::vector<int> deal;
        };
        std::optional<Discarded> discarded;

        bool cageLive() const { return chosen == kalvora::DrawMode::Cage && !options; }
        void closeBand()
        {
            band = false;
            cageUnderCard = false;
            entry.clear();
            entryRefused = false;
        }
        void openBand()
        {
            if (!band && !cageUnderCard) {
                entry.clear();
                entryRefused = false;
            }
            band = true;
            cageUnderCard = false;
        }
        // V: the card check over the cage's entry, which waits under it.
        void openCard()
        {
            if (band) {
                band = false;
                cageUnderCard = true;
            } else if (!cageUnderCard) {
                closeBand();
            }
            card = true;
            options = false;
        }
    };

    KeyFocus focus() const { return keyFocusOf(QApplication::focusWidget(), w.cageField, w.cardField); }
    bool focusOnRadio() const { return qobject_cast<QRadioButton *>(QApplication::focusWidget()) != nullptr; }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w.windowHandle(), key, modifiers);
    }

    // Play, by its picture or a key: the cage's entry in a draw from the
    // cage, a reveal otherwise.
    void modelPlay()
    {
        model.options = false;
        if (model.chosen == kalvora::DrawMode::Cage) {
            model.card = false;
            model.openBand();
        } else {
            expectTurnStarted = true;
            model.discarded.reset();
        }
    }

    // "Nouveau tirage": a draw with numbers out is kept for Ctrl+Z.
    void modelNewDraw()
    {
        if (!model.drawn.isEmpty())
            model.discarded = Model::Discarded{model.drawn, model.calledFromCage, driver.dealtOrder()};
        model.drawn.clear();
        model.card = false;
        model.calledFromCage = 0;
    }

    // Enter on the cage's entry: the typed ball lands unless it is not a
    // number from 1 to 90, is already out, or a ball still turns.
    void modelCall(bool turning)
    {
        if (model.entry.isEmpty())
            return;
        const QString digits = QString(model.entry).remove(QRegularExpression(QStringLiteral("^0+")));
        const int number = digits.size() <= 2 ? digits.toInt() : 0;
        if (number < 1 || number > 90 || model.drawn.contains(QString::number(number)) || turning) {
            model.entryRefused = true;
            ++cageRefused;
            return;
        }
        model.drawn << QString::number(number);
        ++model.calledFromCage;
        model.discarded.reset();
        model.closeBand();
        ++cageLanded;
    }

    void modelEscape()
    {
        if (model.card) {
            model.card = false;
            model.band = model.cageUnderCard;
            model.cageUnderCard = false;
        } else if (model.band)
            model.closeBand();
        else
            model.fullScreen = false;
    }

    void modelTypeDigit(QChar digit, KeyFocus at)
    {
        if (at == KeyFocus::Elsewhere) {
            model.card = false;
            model.openBand();
        }
        if (model.entryRefused)
            model.entry.clear();
        model.entryRefused = false;
        model.entry += digit;
    }

    // One of the program's keys, or a digit, Enter or Backspace, wherever the
    // focus has landed; the model follows the key table.
    void pressKey(const char *name)
    {
        const std::string_view key = name;
        const KeyFocus at = focus();
        // Digits, Enter and the arrows are the fields' own; in the title the
        // letters too.
        const bool typing = at == KeyFocus::TextField || at == KeyFocus::CardField;
        const bool playEnabled = w.playPicture->isEnabled();
        const bool pauseEnabled = w.pausePicture->isEnabled();
        const bool turning = w.ballRotation->isRunning();
        if (key == "F11") {
            press(Qt::Key_F11);
            model.fullScreen = !model.fullScreen;
            return;
        }
        if (key == "F5") {
            press(Qt::Key_F5, chance(0.5) ? Qt::ShiftModifier : Qt::NoModifier);
            model.fullScreen = true;
            return;
        }
        if (key == "Escape") {
            // From a text field it comes back to the window, which closes
            // what is open (a board cell would take it first: none is edited).
            press(Qt::Key_Escape);
            modelEscape();
            return;
        }
        if (key == "digit") {
            const char digit = static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(engine));
            QTest::keyClick(w.windowHandle(), digit);
            if (!typing)
                modelTypeDigit(QLatin1Char(digit), at);
            return;
        }
        if (key == "Backspace") {
            press(Qt::Key_Backspace);
            if (at == KeyFocus::CageEntry) {
                if (model.entryRefused)
                    model.entry.clear();
                else
                    model.entry.chop(1);
                model.entryRefused = false;
            }
            return;
        }
        if (key == "card key") {
            QTest::keyClick(w.windowHandle(), " 0123456789,"[std::uniform_int_distribution<int>(0, 11)(engine)]);
            return;
        }
        static const std::map<std::string_view, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
            {"Page Down", {Qt::Key_PageDown, Qt::NoModifier}}, {"Right", {Qt::Key_Right, Qt::NoModifier}},
            {"B", {Qt::Key_B, Qt::NoModifier}},                {".", {Qt::Key_Period, Qt::NoModifier}},
            {"Pause key", {Qt::Key_Pause, Qt::NoModifier}},    {"V", {Qt::Key_V, Qt::NoModifier}},
            {"R", {Qt::Key_R, Qt::NoModifier}},                {"Ctrl+Z", {Qt::Key_Z, Qt::ControlModifier}},
            {"Enter", {Qt::Key_Return, Qt::NoModifier}},       {"Page Up", {Qt::Key_PageUp, Qt::NoModifier}},
        };
        const auto [qtKey, modifiers] = keys.at(key);
        press(qtKey, modifiers);
        // The remote's keys type no character: they act in every field. The
        // card's field takes what a card is typed with and leaves the rest.
        const bool remoteKey = key == "Page Down" || key == "Page Up" || key == "Pause key";
        const bool fieldsOwn = at == KeyFocus::CardField ? key == "Right" || key == "Enter" : !remoteKey;
        if (typing && fieldsOwn)
            return;
        if (key == "Page Down") {
            if (playEnabled)
                modelPlay();
            else if (model.options)
                model.options = false;
        } else if (key == "Right") {
            if (playEnabled)
                modelPlay();
        } else if (key == "V") {
            model.openCard();
            expectCardField = true;
        } else if (key == "Ctrl+Z") {
            if (model.cageLive() && model.calledFromCage > 0 && !turning) {
                model.drawn.removeLast();
                --model.calledFromCage;
                // The correction shows in the cage's band, over an open card check.
                model.card = false;
                model.openBand();
                ++takenBack;
            } else if (model.discarded) {
                // Right after a new draw: the draw it discarded, as it stood.
                model.drawn = model.discarded->drawn;
                model.calledFromCage = model.discarded->calledFromCage;
                driver.dealBroughtBack(model.discarded->deal);
                model.discarded.reset();
            }
        } else if (key == "Enter") {
            if (model.cageLive() && model.band)
                modelCall(turning);
        }
        // B, "." and Pause change nothing the model follows; R neither.
        Q_UNUSED(pauseEnabled);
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
                  [this] {
                      click(w.playPicture, [this] { emit w.playPicture->clicked(); });
                      modelPlay();
                  }},
            Event{"pause", [this] { return reachable(w.pausePicture) ? 2.0 : 0.0; },
                  [this] { click(w.pausePicture, [this] { emit w.pausePicture->clicked(); }); }},
            Event{"options", [this] { return reachable(w.optionsPicture) ? 1.0 : 0.0; },
                  [this] {
                      click(w.optionsPicture, [this] { emit w.optionsPicture->clicked(); });
                      model.options = true;
                      model.closeBand();
                  }},
            Event{"Fermer", [this] { return reachable(w.closeButton) ? 5.0 : 0.0; },
                  [this] {
                      click(w.closeButton, [this] { w.closeButton->click(); });
                      model.options = false;
                  }},
            Event{"Nouveau tirage", [this] { return reachable(w.newDrawButton) ? 0.3 : 0.0; },
                  [this] {
                      modelNewDraw();
                      click(w.newDrawButton, [this] { w.newDrawButton->click(); });
                      model.closeBand();
                  }},
            Event{"Tirage automatique", [this] { return reachable(w.automaticRadio) ? 0.7 : 0.0; },
                  [this] {
                      click(w.automaticRadio, [this] { w.automaticRadio->click(); });
                      model.chosen = kalvora::DrawMode::Automatic;
                  }},
            Event{"Tirage manuel", [this] { return reachable(w.manualRadio) ? 0.7 : 0.0; },
                  [this] {
                      click(w.manualRadio, [this] { w.manualRadio->click(); });
                      model.chosen = kalvora::DrawMode::Manual;
                  }},
            Event{"Tirage au boulier", [this] { return reachable(w.cageRadio) ? 0.7 : 0.0; },
                  [this] {
                      click(w.cageRadio, [this] { w.cageRadio->click(); });
                      model.chosen = kalvora::DrawMode::Cage;
                  }},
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
                  [this] {
                      driver.finishTurn();
                      programMayLand = true;
                  }},
            Event{"resize", [this] { return model.fullScreen ? 0.0 : 0.05; },
                  [this] {
                      const int width = std::uniform_int_distribution<int>(975, 1600)(engine);
                      const int height = std::uniform_int_distribution<int>(535, 1000)(engine);
                      w.resize(chance(0.2) ? QSize(975, 535) : QSize(width, height));
                  }},
        };
        // The program's keys, as a keyboard or a presenter remote sends them,
        // wherever the focus is. Digits only where they are no board edit:
        // with the cage's keys live, or in a field.
        const auto key = [this](const char *name, std::function<double()> weight) {
            events.push_back(Event{name, std::move(weight), [this, name] { pressKey(name); }});
        };
        const auto always = [](double weight) { return [weight] { return weight; }; };
        key("Page Down", always(4.0));
        key("Right", [this] { return focusOnRadio() ? 0.0 : 1.5; });
        key("B", always(1.5));
        key(".", always(1.0));
        key("Pause key", always(0.5));
        key("F11", always(0.05));
        key("F5", always(0.05));
        key("Page Up", always(0.5));
        key("Escape", always(1.5));
        key("V", always(0.6));
        key("R", always(1.0));
        key("Ctrl+Z", [this] { return model.cageLive() ? 2.0 : 0.3; });
        key("digit", [this] {
            if (focus() == KeyFocus::TextField)
                return 0.3;
            return model.cageLive() ? 8.0 : 0.0;
        });
        key("Enter", [this] { return model.band ? 5.0 : 0.5; });
        key("Backspace", [this] { return focus() == KeyFocus::CageEntry ? 0.5 : 0.0; });
        key("card key", [this] { return QApplication::focusWidget() == w.cardField ? 2.0 : 0.0; });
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
        if (broken.isEmpty())
            broken = checkModel();
        return broken;
    }

    QString nextOfTheDeal()
    {
        for (int number : driver.dealtOrder())
            if (!model.drawn.contains(QString::number(number)))
                return QString::number(number);
        return {};
    }

    // The window against the walk's model, after each event.
    QString checkModel()
    {
        const QStringList drawn = driver.drawn();
        // A turn's end lands the program's own number: the next of the deal
        // that is not out yet.
        if (programMayLand && drawn.size() == model.drawn.size() + 1 && drawn.mid(0, model.drawn.size()) == model.drawn
            && drawn.last() == nextOfTheDeal()) {
            model.drawn = drawn;
            model.calledFromCage = 0;
            model.discarded.reset();
        }
        programMayLand = false;
        if (drawn != model.drawn)
            return QStringLiteral("drawn [%1], the model has [%2]")
                .arg(drawn.join(QLatin1Char(' ')), model.drawn.join(QLatin1Char(' ')));
        const auto open = [](bool b) { return b ? QStringLiteral("open") : QStringLiteral("closed"); };
        if (w.optionsPanel->isVisible() != model.options)
            return QStringLiteral("the options panel is %1, the model has it %2").arg(open(!model.options), open(model.options));
        if (w.cardCheckPanel->isVisible() != model.card)
            return QStringLiteral("the card check is %1, the model has it %2").arg(open(!model.card), open(model.card));
        if (w.cageBand->isVisible() != model.band)
            return QStringLiteral("the cage's band is %1, the model has it %2").arg(open(!model.band), open(model.band));
        if (model.band && w.cageField->text() != model.entry)
            return QStringLiteral("the cage's entry reads \"%1\", the model has \"%2\"").arg(w.cageField->text(), model.entry);
        if (w.isFullScreen() != model.fullScreen)
            return QStringLiteral("full screen is %1, the model has it %2").arg(w.isFullScreen()).arg(model.fullScreen);
        if (model.chosen == kalvora::DrawMode::Cage && w.pauseCountdown->isActive())
            return QStringLiteral("the pause countdown runs with the cage chosen");
        if (model.chosen == kalvora::DrawMode::Cage && expectTurnStarted)
            return QStringLiteral("play started a turn with the cage chosen");
        if (expectTurnStarted && !w.ballRotation->isRunning())
            return QStringLiteral("play started no turn");
        expectTurnStarted = false;
        if (expectCardField && QApplication::focusWidget() != w.cardField)
            return QStringLiteral("V did not open the card check with its field focused");
        expectCardField = false;
        const QString latest = drawn.isEmpty() ? QString() : drawn.last();
        if (!w.lastNumbers->accessibleDescription().startsWith(latest))
            return QStringLiteral("the last numbers \"%1\" do not start with the latest, %2")
                .arg(w.lastNumbers->accessibleDescription(), latest);
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 10; ++column) {
                const QTableWidgetItem *cell = w.numberBoard->item(row, column);
                const int number = column == 9 ? (row + 1) * 10 : row * 10 + column + 1;
                if (cell->text() != QString::number(number))
                    return QStringLiteral("the board cell of %1 reads \"%2\"").arg(number).arg(cell->text());
            }
        if (isEditingText(QApplication::focusWidget()) && w.numberBoard->isAncestorOf(QApplication::focusWidget()))
            return QStringLiteral("a board cell is being edited");
        return {};
    }

    // The board's picture: every number legible in the look the model says.
    QString checkPicture()
    {
        ++picturesChecked;
        const QString problems = support::boardInkProblems(*w.numberBoard, model.drawn, w.numberBoard->grab().toImage());
        return problems.isEmpty() ? QString() : QStringLiteral("the board's picture: ") + problems;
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
        model.options = true;
        model.closeBand();
        QString broken = step(w.optionsPicture, "the options picture");
        if (broken.isEmpty() && model.chosen == kalvora::DrawMode::Cage) {
            model.chosen = kalvora::DrawMode::Automatic;
            driver.clickBox(w.automaticRadio);
            broken = check();
        }
        if (broken.isEmpty() && w.basket.isEmpty()) {
            modelNewDraw();
            broken = step(w.newDrawButton, "\"Nouveau tirage\"");
        }
        model.options = false;
        if (broken.isEmpty())
            broken = step(w.closeButton, "\"Fermer\"");
        // The reveal it starts plays the new draw: the one it discarded
        // stays discarded.
        model.discarded.reset();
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
            // A card being checked frames its cells: the picture waits for it
            // to close.
            if (index % PictureEvery == 0)
                pictureDue = true;
            if (broken.isEmpty() && pictureDue && !model.card) {
                pictureDue = false;
                broken = checkPicture();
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
        soundBefore = driver.voice().asked();
        drawnBefore = w.drawnList.count();
        soundWanted = std::string_view(events[pick].name) == "rotation end" && w.soundBox->isChecked();
    }

    QString checkSound(std::size_t pick)
    {
        if (std::string_view(events[pick].name) != "rotation end")
            return {};
        if (w.drawnList.count() != drawnBefore + 1)
            return QStringLiteral("a rotation ended without taking a number");
        const QString latest = w.latestNumber();
        const QString sound = NumberSound::soundPath(driver.programDir(), latest);
        if (!soundWanted)
            return driver.voice().asked() == soundBefore
                ? QString()
                : QStringLiteral("the player was touched with the sound box unticked");
        ++soundedReveals;
        if (driver.voice().asked() != sound)
            return QStringLiteral("the player was given \"%1\" for number %2").arg(driver.voice().asked(), latest);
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
    Model model;
    bool programMayLand = false;   // a turn ended: the program's number may have landed
    bool expectTurnStarted = false; // play outside the cage
    bool expectCardField = false;  // V where no text was typed
    bool pictureDue = false;
    int picturesChecked = 0;
    int cageLanded = 0;
    int cageRefused = 0;
    int takenBack = 0;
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
    QVERIFY(run.driver.showActive());
    // Sound starts off; the run ticks it now and then.
    run.w.soundBox->click();
    QVERIFY(!run.w.soundBox->isChecked());

    const QString broken = run.run(total);

    QStringList tally;
    for (std::size_t e = 0; e < run.events.size(); ++e)
        tally << QStringLiteral("%1 %2").arg(QLatin1String(run.events[e].name)).arg(run.counts[e]);
    qInfo("%d events; %d new draws, %d draws ended, %d sounded reveals, %d liveness recipes, %d pictures checked; "
          "from the cage %d landed, %d refused, %d taken back",
          total, run.driver.random().reseeds(), run.drawsEnded, run.soundedReveals, run.livenessRuns,
          run.picturesChecked, run.cageLanded, run.cageRefused, run.takenBack);
    qInfo("%s", qPrintable(tally.join(QStringLiteral(", "))));

    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    // The run must have gone through whole draws, not only their starts.
    QVERIFY2(run.drawsEnded > 0 || total < DefaultEvents, "no draw reached its end");
}

QTEST_MAIN(TestFuzz)
#include "tst_fuzz.moc"
