// The game being played, on two screens (the offscreen platform made to
// show a laptop and a projector, as for the hall's screen): the partie band
// run with the keys only, what both views show of the partie once applied
// and nothing of it before, a lot drawn among claimants, the drawn numbers
// in their order (H), and the draw a new draw discarded brought back with
// Ctrl+Z. The keys P, H and Ctrl+Z are checked where their meaning changes
// with the focus.

#include "windowdriver.h"

#include "hall/halltext.h"
#include "parts/cardpicture.h"
#include "parts/draworderview.h"
#include "parts/partieband.h"
#include "window/announcer.h"

#include <engine/cardlines.h>
#include <engine/series.h>

#include <QGuiApplication>
#include <QSpinBox>

using namespace kalvora::ui;

using support::WindowDriver;

namespace {

// Every announcement the screen reader is handed, in order.
class AnnouncementLog : public QObject
{
public:
    explicit AnnouncementLog(QWidget *announcer)
        : QObject(announcer)
        , m_announcer(announcer)
    {
        announcer->installEventFilter(this);
    }

    // How many announcements said `text`.
    qsizetype saying(const QString &text) const
    {
        return std::count_if(m_said.begin(), m_said.end(), [&](const QString &said) { return said.contains(text); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_announcer && event->type() == QEvent::Show)
            m_said << m_announcer->accessibleName();
        return false;
    }

private:
    QWidget *m_announcer;
    QStringList m_said;
};

// What the operator and the room see of one draw: the numbers in order, the
// basket's order, the board as painted, the last numbers and the count.
struct DrawSeen
{
    QStringList drawn;
    QList<int> basket;
    QImage board;
    QString lastNumbers;
    QString status;
    QString hallStatus;

    bool operator==(const DrawSeen &) const = default;
};

enum class Focus { Board, TitleField, PartieLot, CardField };
enum class Effect { OpensPartie, ShowsOrder, Typed };

} // namespace

Q_DECLARE_METATYPE(Focus)
Q_DECLARE_METATYPE(Effect)

class PartieTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowDriver> d;
    AnnouncementLog *m_said = nullptr;

    TestingDrawWindow &w() { return d->w; }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w().windowHandle(), key, modifiers);
    }

    void type(const QString &text)
    {
        // As the keyboard types it: each character's key goes through the
        // window's keys first.
        for (const QChar c : text)
            QTest::keyClick(w().windowHandle(), c.toLatin1());
    }

    PartieBand *band() { return w().findChild<PartieBand *>(QStringLiteral("partieBand")); }
    QWidget *bandControl(const char *name) { return band()->findChild<QWidget *>(QLatin1String(name)); }
    QLineEdit *lotField(const char *name) { return band()->findChild<QLineEdit *>(QLatin1String(name)); }
    QLabel *headerPartie() { return w().headerBand->findChild<QLabel *>(QStringLiteral("headerPartie")); }
    HallWindow *hall() { return w().hallScreen->window(); }
    HallText *hallText(const char *name) { return hall()->findChild<HallText *>(QLatin1String(name)); }
    DrawOrderView *drawOrder() { return w().findChild<DrawOrderView *>(QStringLiteral("drawOrderView")); }
    DrawOrderView *hallDrawOrder() { return hall()->findChild<DrawOrderView *>(QStringLiteral("hallDrawOrder")); }

    // What each screen shows of the partie: the operator's header and the
    // hall's; empty where none shows.
    QString operatorPartie() { return headerPartie()->isVisible() ? headerPartie()->text() : QString(); }
    QString hallPartie() { return hallText("hallPartie")->isVisible() ? hallText("hallPartie")->text() : QString(); }

    void openHall()
    {
        STEP(d->click(w().hallScreenButton));
        QTRY_VERIFY(hall() && hall()->isVisible());
    }

    // P, then the lot typed and Enter, all from the keyboard.
    void applyWithLot(const QString &lot)
    {
        press(Qt::Key_P);
        QTRY_COMPARE(QApplication::focusWidget(), lotField("quineLotField"));
        type(lot);
        press(Qt::Key_Return);
        QVERIFY(band()->isHidden());
    }

    // The cage chosen and closed, each ball typed and called with Enter.
    void callFromTheCage(const QList<int> &balls)
    {
        if (w().optionsPanel->isHidden())
            STEP(d->click(w().optionsPicture));
        STEP(d->clickBox(w().cageRadio));
        STEP(d->click(w().closeButton));
        w().numberBoard->setFocus(Qt::OtherFocusReason);
        for (int ball : balls) {
            type(QString::number(ball));
            press(Qt::Key_Return);
        }
        QCOMPARE(d->drawn().size(), balls.size());
    }

    // V, the entry typed over whatever the field held, Enter.
    void check(const QString &entry)
    {
        if (w().cardCheckPanel->isHidden())
            press(Qt::Key_V);
        QTRY_COMPARE(QApplication::focusWidget(), w().cardField);
        press(Qt::Key_Home);
        press(Qt::Key_End, Qt::ShiftModifier);
        press(Qt::Key_Backspace);
        type(entry);
        QCOMPARE(w().cardField->text(), entry);
        press(Qt::Key_Return);
    }

    HallText *hallHeadline() { return hallText("hallHeadline"); }
    CardPicture *hallCard() { return hall()->findChild<CardPicture *>(QStringLiteral("hallCard")); }

    // What both screens lead the verdict with: the same headline, and on the
    // hall's screen the card as the room state has it.
    void verifyBothScreensRead(const QString &headline)
    {
        QCOMPARE(w().cardCheckPanel->headline(), headline);
        QCOMPARE(hallHeadline()->isVisible() ? hallHeadline()->text() : QString(), headline);
        QCOMPARE(w().roomState().headline, headline);
        QCOMPARE(hallCard()->isVisible(), !headline.isEmpty());
        if (!headline.isEmpty())
            QCOMPARE(hallCard()->card(), w().roomState().card);
        QCOMPARE(hallText("hallSide")->text(), w().roomState().verdict.isEmpty() ? hallText("hallSide")->text()
                                                                                : w().roomState().verdict);
    }

    DrawSeen seen()
    {
        DrawSeen s{d->drawn(), {}, w().numberBoard->viewport()->grab().toImage(), w().lastNumbers->text(),
                   w().statusText->text(), hallText("hallStatus")->text()};
        for (int number : w().basket.numbers())
            s.basket << number;
        return s;
    }

    void newDrawFromTheOptions()
    {
        STEP(d->click(w().optionsPicture));
        STEP(d->click(w().newDrawButton));
        QCOMPARE(w().basket.count(), kalvora::BallCount);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void init()
    {
        // The deal from the smallest up; a lot among five is its third.
        d = std::make_unique<WindowDriver>(WindowDriver::Setup{
            .deal = [](int pass, int n) { return pass == 0 && n <= PartieBand::MostClaimants ? 2 : 0; }});
        d->soundOff();
        QVERIFY(d->showActive());
        m_said = new AnnouncementLog(w().findChild<QWidget *>(QStringLiteral("announcer")));
        STEP(openHall());
    }

    void cleanup()
    {
        const auto done = std::move(d);
        done->verifyNoErrorBox();
    }

    // Until a partie is applied nothing of it shows, on either screen; the
    // band closed with Escape applies nothing.
    void nothingShowsUntilAPartieIsApplied()
    {
        QVERIFY(band()->isHidden());
        QCOMPARE(operatorPartie(), QString());
        QCOMPARE(hallPartie(), QString());
        const QRect title = w().headerTitle->geometry();
        press(Qt::Key_P);
        QVERIFY(band()->isVisible());
        QCOMPARE(band()->geometry(), w().headerBand->geometry());
        QTRY_COMPARE(QApplication::focusWidget(), lotField("quineLotField"));
        type(QStringLiteral("Un jambon"));
        press(Qt::Key_Escape);
        QVERIFY(band()->isHidden());
        QCOMPARE(operatorPartie(), QString());
        QCOMPARE(hallPartie(), QString());
        QCOMPARE(w().headerTitle->geometry(), title);
        QCOMPARE(w().headerTitle->text(), HeaderBand::designTitle());
        QCOMPARE(m_said->saying(QStringLiteral("Partie")), 0);
        // Opened again, nothing of the text typed then is kept.
        press(Qt::Key_P);
        QCOMPARE(lotField("quineLotField")->text(), QString());
    }

    // P, the lot, Enter: both screens show what is played, and a screen
    // reader hears it once; the band opens again on the partie as it
    // stands, and a change of phase is shown and said in turn.
    void thePartieAppliedWithTheKeysShowsOnBothScreens()
    {
        STEP(applyWithLot(QStringLiteral("Un jambon")));
        const QString played = QStringLiteral("Partie 1 \u00B7 Quine \u00B7 Un jambon");
        QCOMPARE(operatorPartie(), played);
        QCOMPARE(hallPartie(), operatorPartie());
        QCOMPARE(w().roomState().partie, played);
        QCOMPARE(m_said->saying(played), 1);
        // Anything else that happens says it no more.
        STEP(d->startDraw());
        STEP(d->finishTurn());
        QCOMPARE(m_said->saying(played), 1);

        // The phase changed: Shift+Tab to it, Down, and its own lot.
        press(Qt::Key_P);
        QTRY_COMPARE(QApplication::focusWidget(), lotField("quineLotField"));
        QCOMPARE(lotField("quineLotField")->text(), QStringLiteral("Un jambon"));
        press(Qt::Key_Backtab);
        press(Qt::Key_Down);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), lotField("doubleQuineLotField"));
        type(QStringLiteral("Un bon"));
        press(Qt::Key_Return);
        const QString next = QStringLiteral("Partie 1 \u00B7 Double quine \u00B7 Un bon");
        QCOMPARE(operatorPartie(), next);
        QCOMPARE(hallPartie(), next);
        QCOMPARE(m_said->saying(next), 1);
        // No lot: the partie and its phase alone.
        press(Qt::Key_P);
        QTRY_COMPARE(QApplication::focusWidget(), lotField("doubleQuineLotField"));
        press(Qt::Key_Backspace);
        press(Qt::Key_Return);
        QCOMPARE(operatorPartie(), QStringLiteral("Partie 1 \u00B7 Double quine"));
        QCOMPARE(hallPartie(), operatorPartie());
        // Full screen, the partie grows with the title.
        const int designPixels = headerPartie()->fontInfo().pixelSize();
        press(Qt::Key_F11);
        QTRY_VERIFY(w().isFullScreen());
        QTRY_VERIFY(headerPartie()->fontInfo().pixelSize() > designPixels);
        QVERIFY(headerPartie()->isVisible());
    }

    // A long lot is never cut: the line beside the logo grows smaller until
    // it fits, at the design size and in full screen.
    void aLongLotReadsWhole()
    {
        const QString lot = QStringLiteral("Un panier garni de la boulangerie et un bon d'achat de 50 euros");
        STEP(applyWithLot(lot));
        auto fits = [this] {
            const QLabel *line = headerPartie();
            const qreal wide = QFontMetricsF(line->font()).horizontalAdvance(line->text());
            if (wide > line->contentsRect().width())
                qWarning("%s is %g px wide in %d", qPrintable(line->text()), wide, line->contentsRect().width());
            return wide <= line->contentsRect().width();
        };
        QVERIFY(operatorPartie().endsWith(lot));
        QTRY_VERIFY(fits());
        press(Qt::Key_F11);
        QTRY_VERIFY(w().isFullScreen());
        QTRY_VERIFY(fits());
    }

    // The partie's number: typed over, or counted by itself once the
    // partie has ended.
    void thePartiesNumberIsCounted()
    {
        // Typed: from the lot, Shift+Tab twice to the number, Up.
        press(Qt::Key_P);
        QTRY_COMPARE(QApplication::focusWidget(), lotField("quineLotField"));
        press(Qt::Key_Backtab);
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), bandControl("partieNumberField"));
        press(Qt::Key_Up);
        press(Qt::Key_Return);
        QCOMPARE(operatorPartie(), QStringLiteral("Partie 2 \u00B7 Quine"));

        // Its three phases won: the next P proposes partie 3, at its quine,
        // with no lots.
        for (kalvora::Phase phase : {kalvora::Phase::Quine, kalvora::Phase::DoubleQuine, kalvora::Phase::CartonPlein}) {
            kalvora::PhaseVerdict won;
            won.phase = phase;
            won.won = true;
            QVERIFY(w().evening().confirmWinner(won).confirmed);
        }
        press(Qt::Key_P);
        QCOMPARE(qobject_cast<QSpinBox *>(bandControl("partieNumberField"))->value(), 3);
        QTRY_COMPARE(QApplication::focusWidget(), lotField("quineLotField"));
        press(Qt::Key_Return);
        QCOMPARE(operatorPartie(), QStringLiteral("Partie 3 \u00B7 Quine"));
        QCOMPARE(hallPartie(), operatorPartie());
    }

    // Five players claim at once: Tab to their number, 5, Alt+T: the lot
    // from the window's source, newly seeded, on both screens and said.
    void aLotIsDrawnAmongTheClaimants()
    {
        press(Qt::Key_P);
        QTRY_COMPARE(QApplication::focusWidget(), lotField("quineLotField"));
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bandControl("claimantsField"));
        type(QStringLiteral("5"));
        const int reseeds = d->random().reseeds();
        press(Qt::Key_T, Qt::AltModifier);
        const QString lot = QStringLiteral("Tirage au sort : 3 sur 5");
        QCOMPARE(d->random().reseeds(), reseeds + 1);
        QCOMPARE(band()->answer(), lot);
        QCOMPARE(w().roomState().lotDrawn, lot);
        QCOMPARE(hallText("hallSide")->text(), lot);
        QCOMPARE(m_said->saying(lot), 1);
        // The draw is as it was, and the band closed takes the lot away.
        QCOMPARE(w().basket.count(), kalvora::BallCount);
        press(Qt::Key_Escape);
        QCOMPARE(w().roomState().lotDrawn, QString());
        QVERIFY(hallText("hallSide")->text() != lot);
        QCOMPARE(operatorPartie(), QString());
    }

    // H: every number drawn, in order and numbered, over the board on both
    // screens; H or Escape hides it.
    void theDrawOrderShowsOnBothScreens()
    {
        STEP(d->drawManually(12));
        QVERIFY(drawOrder()->isHidden());
        press(Qt::Key_H);
        QList<int> drawn;
        for (int number : w().drawnList.numbers())
            drawn << number;
        QVERIFY(drawOrder()->isVisible());
        QVERIFY(hallDrawOrder()->isVisible());
        QCOMPARE(drawOrder()->numbers(), drawn);
        QCOMPARE(hallDrawOrder()->numbers(), drawn);
        QCOMPARE(drawOrder()->geometry(), w().numberBoard->geometry());
        QVERIFY(drawOrder()->accessibleDescription().startsWith(QStringLiteral("Ordre du tirage : 1. 1, 2. 2, 3. 3")));
        QCOMPARE(m_said->saying(QStringLiteral("Ordre du tirage : 1. 1")), 1);
        // Twelve fit large in the hall, and so do all 90 at the end of a draw.
        QVERIFY2(hallDrawOrder()->entryPixels() >= 50, qPrintable(QString::number(hallDrawOrder()->entryPixels())));
        QList<int> everyNumber;
        for (int number = 1; number <= kalvora::BallCount; ++number)
            everyNumber << number;
        for (DrawOrderView *view : {drawOrder(), hallDrawOrder()}) {
            QVERIFY(QRectF(view->rect()).contains(view->entryRect(12)));
            DrawOrderView whole(nullptr);
            whole.resize(view->size());
            whole.showNumbers(everyNumber);
            QVERIFY(QRectF(whole.rect()).contains(whole.entryRect(kalvora::BallCount)));
            QVERIFY(whole.entryPixels() >= (view == hallDrawOrder() ? 30 : 10));
        }
        // A number taken meanwhile joins the list.
        STEP(d->click(w().playPicture));
        STEP(d->finishTurn());
        QCOMPARE(hallDrawOrder()->numbers().size(), 13);
        press(Qt::Key_H);
        QVERIFY(drawOrder()->isHidden());
        QVERIFY(hallDrawOrder()->isHidden());
        press(Qt::Key_H);
        press(Qt::Key_Escape);
        QVERIFY(drawOrder()->isHidden());
        QVERIFY(hallDrawOrder()->isHidden());
    }

    // Ctrl+Z right after "Nouveau tirage": the draw it discarded as it
    // stood, on both screens, told once; an ended draw stays ended.
    void aNewDrawIsTakenBack_data()
    {
        QTest::addColumn<int>("count");
        QTest::addRow("12 numbers out") << 12;
        QTest::addRow("the draw ended") << kalvora::BallCount;
    }

    void aNewDrawIsTakenBack()
    {
        QFETCH(int, count);
        STEP(d->drawManually(count));
        const DrawSeen before = seen();
        STEP(newDrawFromTheOptions());
        QVERIFY(seen() != before);
        const qsizetype numbersSaid = m_said->saying(QStringLiteral("Numéro "));
        press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(w().optionsPanel->isVisible());
        const DrawSeen after = seen();
        QCOMPARE(after.drawn, before.drawn);
        QCOMPARE(after.basket, before.basket);
        QCOMPARE(after.lastNumbers, before.lastNumbers);
        QCOMPARE(after.status, before.status);
        QCOMPARE(after.hallStatus, before.hallStatus);
        QVERIFY(after.board == before.board);
        QCOMPARE(operatorPartie(), QStringLiteral("Tirage précédent rétabli"));
        QCOMPARE(hallPartie(), operatorPartie());
        QCOMPARE(m_said->saying(QStringLiteral("Tirage précédent rétabli")), 1);
        // No number lands: none is said.
        QCOMPARE(m_said->saying(QStringLiteral("Numéro ")), numbersSaid);
        STEP(d->click(w().closeButton));
        QCOMPARE(w().playPicture->isEnabled(), count < kalvora::BallCount);
        if (count == kalvora::BallCount) {
            QCOMPARE(w().statusText->text(), QStringLiteral("Tirage terminé"));
            return;
        }
        // Once the next number is taken, the restore is past.
        STEP(d->click(w().playPicture));
        STEP(d->finishTurn());
        QCOMPARE(operatorPartie(), QString());
        QCOMPARE(hallPartie(), QString());
        QCOMPARE(d->drawn().mid(0, 12), before.drawn);
    }

    // Ctrl+Z keeps its meanings elsewhere: the title field's undo, and
    // nothing once the new draw has taken a number.
    void ctrlZElsewhere()
    {
        STEP(d->drawManually(5));
        STEP(newDrawFromTheOptions());
        w().titleField->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w().titleField);
        QTest::keyClicks(w().titleField, QStringLiteral("Loto"));
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w().titleField->text(), QString());
        QCOMPARE(d->drawn(), QStringList());
        // A number of the new draw out: the discarded draw is gone for good.
        STEP(d->click(w().closeButton));
        STEP(d->click(w().playPicture));
        STEP(d->finishTurn());
        STEP(d->showNumberToTheEnd());
        w().numberBoard->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(d->drawn().size(), 1);
    }

    // A whole partie played from the cage with the keys only: each phase
    // claimed wrongly, then rightly and confirmed with G; both screens lead
    // with the headline and then say what is played next.
    void aWholePartieIsClaimedAndConfirmedWithG()
    {
        STEP(applyWithLot(QStringLiteral("Un jambon")));
        STEP(callFromTheCage({3, 13, 24, 35, 46, 1, 12, 23, 34, 45, 6, 17, 28, 39, 50}));
        const QString line1 = QStringLiteral("3 13 24 35 46");
        const QString line2 = QStringLiteral("1 12 23 34 45");
        const QString line3 = QStringLiteral("6 17 28 39 50");

        // Wrong claims: G confirms nothing and the check stays open.
        STEP(check(QStringLiteral("3 13 24 35 47")));
        STEP(verifyBothScreensRead(QStringLiteral("PAS ENCORE")));
        QVERIFY(w().cardVerdict->text().contains(QStringLiteral("ligne 1 : manque 47")));
        press(Qt::Key_G);
        QVERIFY(w().cardCheckPanel->isVisible());
        QCOMPARE(w().cardField->text(), QStringLiteral("3 13 24 35 47"));
        STEP(check(QStringLiteral("3 5 13 24 35")));
        QCOMPARE(w().cardVerdict->text(), QStringLiteral("Ligne 1 : 3 et 5 sont dans la même colonne."));
        QCOMPARE(w().cardCheckPanel->headline(), QString());
        STEP(check(QStringLiteral("3 13 / 24 35 46")));
        QCOMPARE(w().cardVerdict->text(), QStringLiteral("La ligne 1 a 2 numéros : une ligne a 5 numéros."));
        press(Qt::Key_G);
        QVERIFY(w().cardCheckPanel->isVisible());

        // Each phase won in turn.
        const struct
        {
            QString entry;
            QString headline;
            QString won;
            QString partie;
        } phases[] = {
            {line1, QStringLiteral("QUINE !"), QStringLiteral("Quine gagnée ! On joue la double quine"),
             QStringLiteral("Partie 1 \u00B7 Double quine")},
            {line1 + QStringLiteral(" / ") + line2, QStringLiteral("DOUBLE QUINE !"),
             QStringLiteral("Double quine gagnée ! On joue le carton plein"),
             QStringLiteral("Partie 1 \u00B7 Carton plein")},
            {line1 + QStringLiteral("/") + line2 + QStringLiteral("/") + line3, QStringLiteral("CARTON PLEIN !"),
             QStringLiteral("Carton plein gagné ! Partie 1 terminée"), QStringLiteral("Partie 1 terminée")},
        };
        for (const auto &phase : phases) {
            // One line short of the phase first.
            if (phase.entry != line1) {
                STEP(check(phase.entry.section(QLatin1Char('/'), 0, -2)));
                STEP(verifyBothScreensRead(QStringLiteral("PAS ENCORE")));
                press(Qt::Key_G);
                QVERIFY(w().cardCheckPanel->isVisible());
            }
            STEP(check(phase.entry));
            STEP(verifyBothScreensRead(phase.headline));
            QCOMPARE(hallCard()->card().lines.size(), phase.entry.count(QLatin1Char('/')) + 1);
            QCOMPARE(hallCard()->card().completeLines.size(), hallCard()->card().lines.size());
            press(Qt::Key_G);
            QVERIFY(w().cardCheckPanel->isHidden());
            QCOMPARE(operatorPartie(), phase.won);
            QCOMPARE(hallPartie(), phase.won);
            QCOMPARE(m_said->saying(phase.won), 1);
            QCOMPARE(w().roomState().partie, phase.partie);
            QVERIFY(hallHeadline()->isHidden());
        }
        // The partie is over: G confirms nothing more, and the next P
        // proposes partie 2.
        STEP(check(line1));
        QVERIFY(!w().roomState().winnerToConfirm);
        press(Qt::Key_Escape);
        press(Qt::Key_P);
        QCOMPARE(qobject_cast<QSpinBox *>(bandControl("partieNumberField"))->value(), 2);
    }

    // The series code typed once in the partie band, refused with its
    // reason when it does not check; then a card checked by its number is
    // drawn on both screens and judged as typed lines are.
    void aCardIsCheckedByItsNumber()
    {
        const std::string seven = "K7MPQ2X";
        const std::string code = seven + kalvora::seriesCheckCharacter(seven);
        const auto card = kalvora::seriesCardLines(*kalvora::parseSeriesCode(code).code, kalvora::CardNumber(3));
        // Before any series: the card's number names the missing code.
        STEP(check(QStringLiteral("*37")));
        QCOMPARE(w().cardVerdict->text(), QStringLiteral("Tapez d'abord le code de la série dans la bande de la partie (P)"));
        press(Qt::Key_Escape);

        press(Qt::Key_P);
        QTRY_COMPARE(QApplication::focusWidget(), lotField("quineLotField"));
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bandControl("seriesCodeField"));
        // The check character mistyped, then the code too short.
        std::string wrong = code;
        wrong.back() = wrong.back() == 'A' ? 'B' : 'A';
        for (const auto &[typed, answer] :
             {std::pair{wrong, QStringLiteral("Code de la série refusé : un caractère est faux, vérifiez-le.")},
              std::pair{code.substr(0, 7), QStringLiteral("Code de la série refusé : il a 8 caractères.")}}) {
            type(QString::fromStdString(typed).toLower());
            press(Qt::Key_Return);
            QVERIFY(band()->isVisible());
            QCOMPARE(band()->answer(), answer);
            QCOMPARE(operatorPartie(), QString());
            QCOMPARE(QApplication::focusWidget(), bandControl("seriesCodeField"));
        }
        type(QString::fromStdString(code));
        press(Qt::Key_Return);
        QVERIFY(band()->isHidden());
        QCOMPARE(operatorPartie(), QStringLiteral("Partie 1 \u00B7 Quine"));
        // Kept for the run: the band opens on it again.
        press(Qt::Key_P);
        QCOMPARE(qobject_cast<QLineEdit *>(bandControl("seriesCodeField"))->text(), QString::fromStdString(code));
        press(Qt::Key_Escape);

        QList<int> firstLine(card[0].begin(), card[0].end());
        STEP(callFromTheCage(firstLine));
        for (const char *entry : {"*37", "n37"}) {
            STEP(check(QString::fromLatin1(entry)));
            STEP(verifyBothScreensRead(QStringLiteral("QUINE !")));
            // The card itself, its 3 lines, on the operator's band and the
            // hall's screen; its first line complete.
            const CardPicture *picture = w().cardCheckPanel->cardPicture();
            QVERIFY(picture->isVisible());
            QCOMPARE(picture->card().lines.size(), 3);
            QCOMPARE(picture->card().lines[0], firstLine);
            QCOMPARE(picture->card(), hallCard()->card());
            QCOMPARE(hallCard()->card().completeLines, QList<int>{1});
            QVERIFY(w().cardVerdict->text().startsWith(QStringLiteral("Carton 37\nligne 1 : complète")));
        }
        STEP(check(QStringLiteral("*1235")));
        QCOMPARE(w().cardVerdict->text(), QStringLiteral("Carton 1235 inconnu : vérifiez le numéro"));
        QVERIFY(w().cardCheckPanel->cardPicture()->isHidden());
        QVERIFY(hallCard()->isHidden());
        // Judged as typed lines are: the same verdict, G the same winner.
        STEP(check(QStringLiteral("*37")));
        press(Qt::Key_G);
        QCOMPARE(w().roomState().partie, QStringLiteral("Partie 1 \u00B7 Double quine"));
    }

    // P and H act wherever the focus is, but are typed in a text field.
    void partieAndOrderKeysByFocus_data()
    {
        QTest::addColumn<Focus>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Effect>("effect");
        QTest::addRow("board, P") << Focus::Board << int(Qt::Key_P) << Effect::OpensPartie;
        QTest::addRow("board, H") << Focus::Board << int(Qt::Key_H) << Effect::ShowsOrder;
        QTest::addRow("card field, P") << Focus::CardField << int(Qt::Key_P) << Effect::OpensPartie;
        QTest::addRow("card field, H") << Focus::CardField << int(Qt::Key_H) << Effect::ShowsOrder;
        QTest::addRow("title field, P") << Focus::TitleField << int(Qt::Key_P) << Effect::Typed;
        QTest::addRow("title field, H") << Focus::TitleField << int(Qt::Key_H) << Effect::Typed;
        QTest::addRow("partie's lot, P") << Focus::PartieLot << int(Qt::Key_P) << Effect::Typed;
        QTest::addRow("partie's lot, H") << Focus::PartieLot << int(Qt::Key_H) << Effect::Typed;
    }

    void partieAndOrderKeysByFocus()
    {
        QFETCH(Focus, focus);
        QFETCH(int, key);
        QFETCH(Effect, effect);
        QWidget *focused = w().numberBoard;
        switch (focus) {
        case Focus::Board:
            STEP(d->click(w().closeButton));
            break;
        case Focus::TitleField:
            focused = w().titleField;
            break;
        case Focus::PartieLot:
            press(Qt::Key_P);
            focused = lotField("quineLotField");
            break;
        case Focus::CardField:
            press(Qt::Key_V);
            focused = w().cardField;
            break;
        }
        focused->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        press(static_cast<Qt::Key>(key));
        switch (effect) {
        case Effect::OpensPartie:
            QVERIFY(band()->isVisible());
            QVERIFY(w().cardCheckPanel->isHidden());
            QTRY_COMPARE(QApplication::focusWidget(), lotField("quineLotField"));
            break;
        case Effect::ShowsOrder:
            QVERIFY(drawOrder()->isVisible());
            QVERIFY(hallDrawOrder()->isVisible());
            QCOMPARE(QApplication::focusWidget(), focused);
            break;
        case Effect::Typed:
            QCOMPARE(qobject_cast<QLineEdit *>(focused)->text(),
                     key == Qt::Key_P ? QStringLiteral("p") : QStringLiteral("h"));
            QVERIFY(drawOrder()->isHidden());
            QCOMPARE(band()->isVisible(), focus == Focus::PartieLot);
            break;
        }
    }
};

QTEST_MAIN(PartieTest)
#include "tst_partie.moc"
