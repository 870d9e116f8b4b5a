// The program's keys in every state of an evening where they differ: the
// options open, a text field focused (the title, the card's numbers, a board
// cell being edited), play or pause disabled, a ball turning, the card check
// open, and the cage's entry empty, holding digits, or showing a refusal,
// focused or not. Each row presses one key as the platform delivers it and
// checks what the room and the operator see afterwards, and that no board
// cell was edited unless the key was typed into a field. The table in the
// README and the manual page is the one the window reads.

#include "eventloop.h"
#include "windowdriver.h"

#include "window/windowkeys.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>

using namespace kalvora::ui;

using support::WindowDriver;

namespace {

enum class State {
    OptionsAtStart,     // the options panel open, play and pause disabled, the board focused
    TitleField,         // 1 on the ball, the options opened, the empty title field focused by a click
                        // (the header still shows the design's title)
    WaitingForPlay,     // "Fermer": play enabled, pause disabled
    ManualTurn,         // a manual draw's first ball turning: play and pause disabled
    Displaying,         // an automatic draw, 1 on the ball: pause enabled, play disabled
    Paused,             // the same, paused: play enabled, pause disabled
    CardCheck,          // V during the display: the card's field focused, holding "5 12"
    CellEditing,        // the display, the cell of 45 being edited, "45" in its editor
    CageEmpty,          // the cage chosen, play: its entry open, empty and focused
    CageDigits,         // "3" typed in the entry
    CageRefused,        // "91" and Enter: the refusal shown, the entry focused
    CageRefusedElsewhere, // the same, the board focused since
    CageLanded,         // 34 called: the band closed, the board focused
    CageOptionsClosed,  // 34 called, then the options opened and closed
    CageOptionsOpen,    // 34 called, then the options opened
    WinnerShown,        // a partie applied, 3 13 24 35 46 called from the cage, then checked with V and Enter:
                        // "QUINE !", the card's field focused
};

enum class Effect {
    Nothing,       // nothing changes, anywhere
    MovesCell,     // the board's current cell moves, and nothing else
    Plays,         // a reveal starts: "?" on the turning ball
    ClosesOptions, // as "Fermer"
    Pauses,        // as the pause picture
    FullScreen,    // the window fills the screen
    OpensCard,     // the card check opens, its field focused
    ClosesCard,
    ClosesBand,
    Repeats,       // the latest number's voice again
    TypedInField,  // the focused text field took the key's character
    FieldsOwn,     // the focused text field's own use of the key; the draw unchanged
    TypedInEntry,  // the cage's entry took the digit
    ReplacesEntry, // the digit replaced the refused entry
    OpensBand,     // the cage's entry opens, empty and focused
    FocusesEntry,  // the cage's entry, open already, takes the focus back as it is
    OpensBandWithDigit,
    Calls,         // the ball typed lands, the band closes
    Refused,       // the entry is refused again; nothing lands
    TakesBack,     // the latest ball called goes back
    EditsCell,     // the focused board starts an edit of the current cell with the digit
    OneScreen,     // "Écran de salle" with one screen: nothing opens, the band over the header says why
    ConfirmsWinner, // the quine's winner confirmed: the double quine is played, the card check closed
};

struct Key
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QChar character; // what it types in a text field, if anything
};

const Key Keys[] = {
    {"Page Down", Qt::Key_PageDown, Qt::NoModifier, {}},
    {"Right", Qt::Key_Right, Qt::NoModifier, {}},
    {"B", Qt::Key_B, Qt::NoModifier, QLatin1Char('b')},
    {"period", Qt::Key_Period, Qt::NoModifier, QLatin1Char('.')},
    {"Pause", Qt::Key_Pause, Qt::NoModifier, {}},
    {"F11", Qt::Key_F11, Qt::NoModifier, {}},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, {}},
    {"V", Qt::Key_V, Qt::NoModifier, QLatin1Char('v')},
    {"R", Qt::Key_R, Qt::NoModifier, QLatin1Char('r')},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, {}},
    {"5", Qt::Key_5, Qt::NoModifier, QLatin1Char('5')},
    {"Enter", Qt::Key_Return, Qt::NoModifier, {}},
    {"S", Qt::Key_S, Qt::NoModifier, QLatin1Char('s')},
    {"Page Up", Qt::Key_PageUp, Qt::NoModifier, {}},
    {"F5", Qt::Key_F5, Qt::NoModifier, {}},
    {"G", Qt::Key_G, Qt::NoModifier, QLatin1Char('g')},
};
constexpr int KeyCount = sizeof(Keys) / sizeof(Keys[0]);

struct Row
{
    State state;
    const char *name;
    Effect effects[KeyCount];
};

using E = Effect;
using S = State;

// clang-format off
const Row Table[] = {
    //                                              Page Down         Right            B                 period            Pause             F11            Escape           V                 R                 Ctrl+Z          5                     Enter          S                Page Up      F5             G
    {S::OptionsAtStart, "options open at start",   {E::ClosesOptions, E::MovesCell,    E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::Nothing,      E::OpensCard,     E::Nothing,       E::Nothing,     E::EditsCell,         E::Nothing,    E::OneScreen,    E::Nothing,  E::FullScreen, E::EditsCell}},
    {S::TitleField, "title field focused",         {E::ClosesOptions, E::FieldsOwn,    E::TypedInField,  E::TypedInField,  E::Nothing,       E::FullScreen, E::Nothing,      E::TypedInField,  E::TypedInField,  E::FieldsOwn,   E::TypedInField,      E::FieldsOwn,  E::TypedInField, E::Repeats,  E::FullScreen, E::TypedInField}},
    {S::WaitingForPlay, "waiting for play",        {E::Plays,         E::Plays,        E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::Nothing,      E::OpensCard,     E::Nothing,       E::Nothing,     E::EditsCell,         E::Nothing,    E::OneScreen,    E::Nothing,  E::FullScreen, E::EditsCell}},
    {S::ManualTurn, "manual turn",                 {E::MovesCell,     E::MovesCell,    E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::Nothing,      E::OpensCard,     E::Nothing,       E::Nothing,     E::EditsCell,         E::Nothing,    E::OneScreen,    E::Nothing,  E::FullScreen, E::EditsCell}},
    {S::Displaying, "automatic, displaying",       {E::MovesCell,     E::MovesCell,    E::Pauses,        E::Pauses,        E::Pauses,        E::FullScreen, E::Nothing,      E::OpensCard,     E::Repeats,       E::Nothing,     E::EditsCell,         E::Nothing,    E::OneScreen,    E::Repeats,  E::FullScreen, E::EditsCell}},
    {S::Paused, "automatic, paused",               {E::Plays,         E::Plays,        E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::Nothing,      E::OpensCard,     E::Repeats,       E::Nothing,     E::EditsCell,         E::Nothing,    E::OneScreen,    E::Repeats,  E::FullScreen, E::EditsCell}},
    {S::CardCheck, "card check open",              {E::Plays,         E::FieldsOwn,    E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::ClosesCard,   E::OpensCard,     E::Repeats,       E::Nothing,     E::TypedInField,      E::FieldsOwn,  E::OneScreen,    E::Repeats,  E::FullScreen, E::Nothing}},
    {S::CellEditing, "board cell being edited",    {E::FieldsOwn,     E::FieldsOwn,    E::TypedInField,  E::TypedInField,  E::Pauses,        E::FullScreen, E::FieldsOwn,    E::TypedInField,  E::TypedInField,  E::FieldsOwn,   E::TypedInField,      E::FieldsOwn,  E::TypedInField, E::Repeats,  E::FullScreen, E::TypedInField}},
    {S::CageEmpty, "cage entry empty",             {E::Nothing,       E::Nothing,      E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::ClosesBand,   E::OpensCard,     E::Nothing,       E::Nothing,     E::TypedInEntry,      E::Nothing,    E::OneScreen,    E::Nothing,  E::FullScreen, E::Nothing}},
    {S::CageDigits, "cage entry holding 3",        {E::Nothing,       E::Nothing,      E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::ClosesBand,   E::OpensCard,     E::Nothing,       E::Nothing,     E::TypedInEntry,      E::Calls,      E::OneScreen,    E::Nothing,  E::FullScreen, E::Nothing}},
    {S::CageRefused, "cage entry refused",         {E::Nothing,       E::Nothing,      E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::ClosesBand,   E::OpensCard,     E::Nothing,       E::Nothing,     E::ReplacesEntry,     E::Refused,    E::OneScreen,    E::Nothing,  E::FullScreen, E::Nothing}},
    {S::CageRefusedElsewhere, "refusal, board focused", {E::FocusesEntry, E::FocusesEntry, E::Nothing,   E::Nothing,       E::Nothing,       E::FullScreen, E::ClosesBand,   E::OpensCard,     E::Nothing,       E::Nothing,     E::ReplacesEntry,     E::Refused,    E::OneScreen,    E::Nothing,  E::FullScreen, E::EditsCell}},
    {S::CageLanded, "cage, a ball landed",         {E::OpensBand,     E::OpensBand,    E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::Nothing,      E::OpensCard,     E::Repeats,       E::TakesBack,   E::OpensBandWithDigit, E::Nothing,   E::OneScreen,    E::Repeats,  E::FullScreen, E::EditsCell}},
    {S::CageOptionsClosed, "cage, options opened and closed", {E::OpensBand, E::OpensBand, E::Nothing,   E::Nothing,       E::Nothing,       E::FullScreen, E::Nothing,      E::OpensCard,     E::Repeats,       E::TakesBack,   E::OpensBandWithDigit, E::Nothing,   E::OneScreen,    E::Repeats,  E::FullScreen, E::EditsCell}},
    {S::WinnerShown, "a winning verdict shown",    {E::OpensBand,     E::FieldsOwn,    E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::ClosesCard,   E::OpensCard,     E::Repeats,       E::TakesBack,   E::TypedInField,      E::FieldsOwn,  E::OneScreen,    E::Repeats,  E::FullScreen, E::ConfirmsWinner}},
    {S::CageOptionsOpen, "cage, options open",     {E::ClosesOptions, E::MovesCell,    E::Nothing,       E::Nothing,       E::Nothing,       E::FullScreen, E::Nothing,      E::OpensCard,     E::Repeats,       E::Nothing,     E::EditsCell,         E::Nothing,    E::OneScreen,    E::Repeats,  E::FullScreen, E::EditsCell}},
};
// clang-format on

// Everything a key could change, as the room and the operator see it.
struct Snapshot
{
    QStringList drawn;
    bool turning, playEnabled, pauseEnabled, pauseCountdown, options, card, band, fullScreen, boardEditing;
    QString ball, entry, answer, fieldText, voiceAsked, hallMessage, headerTitle, titleText;
    int voiceCalls;
    QModelIndex current;
    QStringList cells;
    QWidget *focus;

    // The draw and its panels, leaving out the focused field and the board's
    // current cell.
    bool sameDraw(const Snapshot &o) const
    {
        return drawn == o.drawn && turning == o.turning && playEnabled == o.playEnabled
            && pauseEnabled == o.pauseEnabled && pauseCountdown == o.pauseCountdown && options == o.options
            && card == o.card && band == o.band && fullScreen == o.fullScreen && ball == o.ball
            && voiceCalls == o.voiceCalls;
    }
    bool sameFields(const Snapshot &o) const
    {
        return entry == o.entry && answer == o.answer && fieldText == o.fieldText && cells == o.cells
            && boardEditing == o.boardEditing && hallMessage == o.hallMessage;
    }
};

} // namespace

Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(KeyTableDetail)

class KeyTableTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowDriver> d;

    TestingDrawWindow &w() { return d->w; }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w().windowHandle(), key, modifiers);
    }

    void focus(QWidget *control)
    {
        control->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control);
    }

    void chooseCageAndCall34()
    {
        STEP(d->clickBox(w().cageRadio));
        STEP(d->click(w().closeButton));
        STEP(focus(w().numberBoard));
        press(Qt::Key_3);
        press(Qt::Key_4);
        press(Qt::Key_Return);
        QCOMPARE(d->drawn(), QStringList{QStringLiteral("34")});
        QVERIFY(w().cageBand->isHidden());
    }

    void reach(State state)
    {
        TestingDrawWindow &w = this->w();
        switch (state) {
        case State::OptionsAtStart:
            break;
        case State::TitleField:
            STEP(d->startDraw());
            STEP(d->finishTurn());
            STEP(d->click(w.optionsPicture));
            STEP(focus(w.titleField));
            QVERIFY(w.headerTitle->text() != w.titleField->text());
            return;
        case State::WaitingForPlay:
            STEP(d->click(w.closeButton));
            break;
        case State::ManualTurn:
            STEP(d->clickBox(w.manualRadio));
            STEP(d->click(w.closeButton));
            STEP(d->click(w.playPicture));
            QVERIFY(w.ballRotation->isRunning());
            break;
        case State::Displaying:
        case State::CellEditing:
        case State::CardCheck:
            STEP(d->startDraw());
            STEP(d->finishTurn());
            QVERIFY(w.pausePicture->isEnabled());
            if (state == State::CardCheck) {
                press(Qt::Key_V);
                QTRY_COMPARE(QApplication::focusWidget(), w.cardField);
                QTest::keyClicks(w.cardField, QStringLiteral("5 12"));
                return;
            }
            if (state == State::CellEditing) {
                QTableWidgetItem *cell = w.numberBoard->item(4, 4);
                w.numberBoard->setCurrentItem(cell);
                w.numberBoard->editItem(cell);
                QTRY_VERIFY(isEditingText(QApplication::focusWidget()));
                // The cursor after the text, which keeps it: a key typed adds to it.
                qobject_cast<QLineEdit *>(QApplication::focusWidget())->end(false);
                return;
            }
            break;
        case State::Paused:
            STEP(d->startDraw());
            STEP(d->finishTurn());
            STEP(d->click(w.pausePicture));
            break;
        case State::CageEmpty:
        case State::CageDigits:
        case State::CageRefused:
        case State::CageRefusedElsewhere:
            STEP(d->clickBox(w.cageRadio));
            STEP(d->click(w.closeButton));
            STEP(d->click(w.playPicture));
            QTRY_COMPARE(QApplication::focusWidget(), w.cageField);
            if (state == State::CageDigits)
                press(Qt::Key_3);
            if (state == State::CageRefused || state == State::CageRefusedElsewhere) {
                press(Qt::Key_9);
                press(Qt::Key_1);
                press(Qt::Key_Return);
                QVERIFY(!w.cageAnswer->text().isEmpty());
            }
            if (state == State::CageRefusedElsewhere)
                STEP(focus(w.numberBoard));
            return;
        case State::CageLanded:
            STEP(chooseCageAndCall34());
            break;
        case State::WinnerShown:
            press(Qt::Key_P);
            press(Qt::Key_Return);
            STEP(d->clickBox(w.cageRadio));
            STEP(d->click(w.closeButton));
            STEP(focus(w.numberBoard));
            for (const char *ball : {"3", "13", "24", "35", "46"}) {
                for (const char *digit = ball; *digit; ++digit)
                    press(static_cast<Qt::Key>(Qt::Key_0 + (*digit - '0')));
                press(Qt::Key_Return);
            }
            QCOMPARE(d->drawn().size(), 5);
            press(Qt::Key_V);
            QTRY_COMPARE(QApplication::focusWidget(), w.cardField);
            QTest::keyClicks(w.cardField, QStringLiteral("3 13 24 35 46"));
            press(Qt::Key_Return);
            QCOMPARE(w.cardCheckPanel->headline(), QStringLiteral("QUINE !"));
            return;
        case State::CageOptionsClosed:
        case State::CageOptionsOpen:
            STEP(chooseCageAndCall34());
            STEP(d->click(w.optionsPicture));
            if (state == State::CageOptionsClosed)
                STEP(d->click(w.closeButton));
            break;
        }
        STEP(focus(w.numberBoard));
    }

    Snapshot snapshot()
    {
        TestingDrawWindow &w = this->w();
        QStringList cells;
        for (int row = 0; row < w.numberBoard->rowCount(); ++row)
            for (int column = 0; column < w.numberBoard->columnCount(); ++column)
                cells << w.numberBoard->item(row, column)->text();
        QWidget *focused = QApplication::focusWidget();
        const auto *field = qobject_cast<QLineEdit *>(focused);
        return {d->drawn(),
                w.ballRotation->isRunning(),
                w.playPicture->isEnabled(),
                w.pausePicture->isEnabled(),
                w.pauseCountdown->isActive(),
                w.optionsPanel->isVisible(),
                w.cardCheckPanel->isVisible(),
                w.cageBand->isVisible(),
                w.isFullScreen(),
                w.numberBoard->isAncestorOf(focused) && isEditingText(focused),
                w.ballView->text(),
                w.cageField->text(),
                w.cageAnswer->text(),
                field ? field->text() : QString(),
                d->voice().asked(),
                w.hallScreenMessage->isVisible() ? w.hallScreenMessage->text() : QString(),
                w.headerTitle->text(),
                w.titleField->text(),
                d->voice().played(),
                w.numberBoard->currentIndex(),
                cells,
                focused};
    }

private slots:
    void init()
    {
        // The build's recordings, played to no sound server: R is heard by
        // what the voice was asked.
        d = std::make_unique<WindowDriver>(WindowDriver::Setup{.sounds = support::Sounds::Build});
        QVERIFY(d->showActive());
    }

    void cleanup()
    {
        const auto done = std::move(d);
        done->verifyNoErrorBox();
    }

    void everyKeyInEveryState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("key");
        QTest::addColumn<Effect>("effect");
        for (const Row &row : Table)
            for (int k = 0; k < KeyCount; ++k)
                QTest::addRow("%s, %s", row.name, Keys[k].name) << row.state << k << row.effects[k];
    }

    void everyKeyInEveryState()
    {
        QFETCH(State, state);
        QFETCH(int, key);
        QFETCH(Effect, effect);
        const Key &k = Keys[key];
        TestingDrawWindow &w = this->w();
        STEP(reach(state));
        const Snapshot before = snapshot();

        press(k.key, k.modifiers);
        support::flushEvents();
        if (effect == Effect::FullScreen)
            QTRY_VERIFY(w.isFullScreen());
        const Snapshot after = snapshot();

        // No key edits a board cell unless it was typed into one.
        const bool intoACell = state == State::CellEditing || effect == Effect::EditsCell;
        if (!intoACell) {
            QCOMPARE(after.cells, before.cells);
            QVERIFY2(!after.boardEditing, "a board cell is being edited");
        }
        // A key taken from the title field shows the field in the header, as
        // every key released there does, wherever the focus goes.
        if (state == State::TitleField)
            QCOMPARE(after.headerTitle, after.titleText);
        const QString latestDrawn = before.drawn.isEmpty() ? QString() : before.drawn.last();
        switch (effect) {
        case Effect::Nothing:
            QVERIFY(after.sameDraw(before));
            QVERIFY(after.sameFields(before));
            QCOMPARE(after.current, before.current);
            QCOMPARE(after.focus, before.focus);
            break;
        case Effect::MovesCell:
            QVERIFY(after.sameDraw(before));
            QVERIFY(after.sameFields(before));
            QVERIFY(after.current != before.current);
            break;
        case Effect::Plays:
            QVERIFY(after.turning);
            QCOMPARE(after.ball, QStringLiteral("?"));
            QCOMPARE(after.drawn, before.drawn);
            QVERIFY(!after.options);
            break;
        case Effect::ClosesOptions:
            QVERIFY(!after.options);
            QVERIFY(after.playEnabled);
            QVERIFY(!after.turning);
            QCOMPARE(after.drawn, before.drawn);
            break;
        case Effect::Pauses:
            QVERIFY(!after.pauseEnabled);
            QVERIFY(after.playEnabled);
            QVERIFY(!after.pauseCountdown);
            QCOMPARE(after.drawn, before.drawn);
            break;
        case Effect::FullScreen:
            QCOMPARE(after.drawn, before.drawn);
            QCOMPARE(after.options, before.options);
            QCOMPARE(after.fieldText, before.fieldText);
            break;
        case Effect::OpensCard:
            QVERIFY(after.card);
            QCOMPARE(after.focus, w.cardField);
            QVERIFY(!after.band);
            QVERIFY(!after.options);
            QCOMPARE(after.drawn, before.drawn);
            // A card open already keeps its entry, and the cage's entry waits
            // under the check as typed.
            QCOMPARE(after.fieldText, before.focus == w.cardField ? before.fieldText : QString());
            QCOMPARE(w.cageField->text(), before.entry);
            break;
        case Effect::ClosesCard:
            QVERIFY(!after.card);
            QCOMPARE(after.drawn, before.drawn);
            break;
        case Effect::ClosesBand:
            QVERIFY(!after.band);
            QCOMPARE(after.drawn, before.drawn);
            break;
        case Effect::Repeats:
            QCOMPARE(after.voiceCalls, before.voiceCalls + 1);
            QCOMPARE(after.voiceAsked, d->soundFile(latestDrawn.toInt()));
            QCOMPARE(after.drawn, before.drawn);
            break;
        case Effect::TypedInField:
            QVERIFY(after.sameDraw(before));
            QCOMPARE(after.focus, before.focus);
            QCOMPARE(after.fieldText, before.fieldText + k.character);
            break;
        case Effect::FieldsOwn:
            QVERIFY(after.sameDraw(before));
            break;
        case Effect::TypedInEntry:
            QVERIFY(after.sameDraw(before));
            QCOMPARE(after.entry, before.entry + k.character);
            break;
        case Effect::ReplacesEntry:
            QVERIFY(after.sameDraw(before));
            QCOMPARE(after.entry, QString(k.character));
            QCOMPARE(after.focus, w.cageField);
            break;
        case Effect::FocusesEntry:
            QVERIFY(after.sameDraw(before));
            QCOMPARE(after.entry, before.entry);
            QCOMPARE(after.answer, before.answer);
            QCOMPARE(after.focus, w.cageField);
            break;
        case Effect::OpensBand:
        case Effect::OpensBandWithDigit:
            QVERIFY(after.band);
            QCOMPARE(after.entry, effect == Effect::OpensBand ? QString() : QString(k.character));
            QCOMPARE(after.focus, w.cageField);
            QCOMPARE(after.drawn, before.drawn);
            break;
        case Effect::Calls:
            QCOMPARE(after.drawn, before.drawn + QStringList{before.entry});
            QCOMPARE(after.ball, before.entry);
            QVERIFY(!after.band);
            break;
        case Effect::Refused:
            QCOMPARE(after.drawn, before.drawn);
            QVERIFY(after.band);
            QVERIFY(!after.answer.isEmpty());
            break;
        case Effect::TakesBack:
            QCOMPARE(after.drawn, before.drawn.mid(0, before.drawn.size() - 1));
            QVERIFY(after.band);
            QCOMPARE(after.answer, QStringLiteral("Numéro %1 retiré").arg(latestDrawn));
            break;
        case Effect::EditsCell:
            QVERIFY(after.sameDraw(before));
            QVERIFY(after.boardEditing);
            QCOMPARE(after.fieldText, QString(k.character));
            break;
        case Effect::ConfirmsWinner:
            QCOMPARE(after.drawn, before.drawn);
            QVERIFY(!after.card);
            QCOMPARE(w.roomState().partie, QStringLiteral("Partie 1 \u00B7 Double quine"));
            QCOMPARE(w.roomState().won, QStringLiteral("Quine gagnée ! On joue la double quine"));
            break;
        case Effect::OneScreen:
            // The window tests run on one screen.
            QVERIFY(after.sameDraw(before));
            QVERIFY(!w.hallScreen->isOpen());
            QCOMPARE(w.hallScreenMessage->text(), HallScreen::OneScreenMessage);
            QCOMPARE(after.focus, before.focus);
            QCOMPARE(after.entry, before.entry);
            QCOMPARE(after.fieldText, before.fieldText);
            break;
        }
    }

    void heldKeyCountsOnce_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("key");
        for (const Row &row : Table) {
            if (row.state != State::Displaying && row.state != State::WaitingForPlay && row.state != State::CageLanded)
                continue;
            for (int k = 0; k < KeyCount; ++k)
                // A key the board edits with is the board's, held or not.
                if (row.effects[k] != Effect::EditsCell)
                    QTest::addRow("%s, %s held", row.name, Keys[k].name) << row.state << k;
        }
    }

    // A key held on the focused board counts once: its repeats, as the
    // platform sends them for 1.5 s, do no more than one press does in a
    // second window in the same state, and never begin the edit of a cell.
    void heldKeyCountsOnce()
    {
        QFETCH(State, state);
        QFETCH(int, key);
        const Key &k = Keys[key];
        STEP(reach(state));
        const Snapshot before = snapshot();

        const QString text = k.character.isNull() ? QString() : QString(k.character);
        const auto send = [this, &k, &text](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, k.key, k.modifiers, text, repeat);
            QCoreApplication::sendEvent(w().windowHandle(), &event);
        };
        // The X server's auto-repeat: after 660 ms, 25 a second, each a
        // release and a press marked as repeats.
        send(QEvent::KeyPress, false);
        for (int i = 0; i < 21; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
        support::flushEvents();
        if (k.key == Qt::Key_F11 || k.key == Qt::Key_F5)
            QTRY_VERIFY(w().isFullScreen());
        const Snapshot held = snapshot();
        QCOMPARE(held.cells, before.cells);
        QVERIFY2(!held.boardEditing, "a board cell is being edited");

        // Next then plays, where play is enabled.
        if (held.playEnabled && state != State::CageLanded) {
            press(Qt::Key_PageDown);
            QVERIFY(w().ballRotation->isRunning());
        }

        d = std::make_unique<WindowDriver>(WindowDriver::Setup{.sounds = support::Sounds::Build});
        QVERIFY(d->showActive());
        STEP(reach(state));
        press(k.key, k.modifiers);
        support::flushEvents();
        if (held.fullScreen)
            QTRY_VERIFY(w().isFullScreen());
        const Snapshot once = snapshot();
        QVERIFY(held.sameDraw(once));
        QVERIFY(held.sameFields(once));
        QCOMPARE(held.current.row(), once.current.row());
        QCOMPARE(held.current.column(), once.current.column());
    }

    // The README shows the operator the keys and what they do; the
    // developers' document every rule of each.
    void theDocumentsShowTheKeyTable_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<KeyTableDetail>("detail");
        QTest::addColumn<QString>("pasteInto");
        QTest::newRow("README") << QStringLiteral(KALVORA_README) << KeyTableDetail::Operator
                                << QStringLiteral("keytable.md");
        QTest::newRow("developers") << QStringLiteral(KALVORA_DEVELOPERS) << KeyTableDetail::Rules
                                    << QStringLiteral("keyrules.md");
    }

    void theDocumentsShowTheKeyTable()
    {
        QFETCH(QString, document);
        QFETCH(KeyTableDetail, detail);
        QFETCH(QString, pasteInto);
        QFile file(document);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        if (text.contains(keyTableMarkdown(detail)))
            return;
        // The table as it should stand, to paste into the document.
        QFile table(pasteInto);
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(keyTableMarkdown(detail).toUtf8());
        QFAIL(qPrintable(document + QStringLiteral(" lacks the key table as the window reads it; it is in ")
                         + QFileInfo(table).absoluteFilePath()));
    }

    // The manual page shows the same table, in French, row for row.
    void theManualPageShowsTheKeyTable()
    {
        QFile page(QStringLiteral(KALVORA_MANUAL_PAGE));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        if (text.contains(keyTableManual()))
            return;
        QFile table(QStringLiteral("keytable.6"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(keyTableManual().toUtf8());
        QFAIL(qPrintable(QStringLiteral("the manual page lacks the key table as the window reads it; it is in ")
                         + QFileInfo(table).absoluteFilePath()));
    }
};

QTEST_MAIN(KeyTableTest)
#include "tst_keytable.moc"
