// What the room sees, worked out from the draw and the window's view state
// alone: no widget, no application object.

#include "room/partietexts.h"
#include "room/roomstate.h"
#include "room/roomtexts.h"

#include "scripteddrawoutputs.h"
#include "scriptedrandom.h"

#include <engine/cardlines.h>
#include <engine/numberlist.h>

#include <QTest>

#include <functional>
#include <stdexcept>

using namespace kalvora::ui;

namespace {

using kalvora::DrawMode;

// One window's draw and view state, the basket dealt 1 to 90 in order,
// rendered as the window renders: each room after the one before.
struct Room
{
    kalvora::test::ScriptedRandom random;
    kalvora::test::ScriptedDrawOutputs out;
    kalvora::Draw draw{random, out, out};
    ViewState view;
    RoomState room;

    Room()
    {
        draw.start();
        view.title = QStringLiteral("Loto du club");
        render();
        draw.closeOptions();
        render();
    }
    void render() { room = roomState(draw.state(), draw.basket(), view, room); }

    void turn()
    {
        draw.play(DrawMode::Manual);
        out.endTurn();
        draw.turnEnded(true);
    }
    void call(int number)
    {
        const kalvora::CageCall call = draw.call(std::to_string(number), true);
        // As the window answers a refusal in the cage's band.
        if (call.outcome == kalvora::CageCall::Outcome::Refused) {
            view.cageAnswer = cageRefusalText(call.refusal);
            ++view.answers;
        }
    }
    void callAll()
    {
        for (int n = 1; n <= kalvora::BallCount; ++n)
            call(n);
    }
    void takeBack()
    {
        const int number = draw.takeBack();
        view.cageAnswer = takenBackText(number);
        ++view.answers;
        view.takenBack = number;
        view.takenBackAt = draw.basket().drawn().numbers().size();
    }
    void checkCard(const QString &typed, bool confirmed)
    {
        view.band = Band::CardCheck;
        view.cardTyped = typed;
        if (confirmed)
            view.cardConfirmed = typed;
    }
};

using Steps = std::function<void(Room &)>;

QString lastNumbersOf(const RoomState &room)
{
    QStringList numbers;
    for (int number : room.lastNumbers)
        numbers << QString::number(number);
    return numbers.join(QLatin1Char(' '));
}

// The series every card by number below is dealt from, and its card 3
// ("*37").
kalvora::SeriesCode testSeries()
{
    return *kalvora::parseSeriesCode("ABCDEFG" + std::string(1, kalvora::seriesCheckCharacter("ABCDEFG"))).code;
}
const kalvora::CardNumber CardThree(3);

QString linesOf(const ClaimCard &card)
{
    QStringList lines;
    for (const QList<int> &line : card.lines) {
        QStringList numbers;
        for (int number : line)
            numbers << QString::number(number);
        lines << numbers.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral(" / "));
}

const QString FiveOutVerdict = QStringLiteral(
    "5 numéros sur 5 sont sortis\nAucun numéro ne manque\nLe dernier numéro, 5, est sur le carton");

} // namespace

Q_DECLARE_METATYPE(Steps)

class RoomTest : public QObject
{
    Q_OBJECT

private slots:
    // Each moment of a draw, and what every view is then handed. The steps
    // run after the room of a fresh draw with the options closed was
    // rendered; the room is rendered once more after them, so that what is
    // announced is what those steps changed.
    void whatTheRoomSees_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<bool>("ballShown");
        QTest::addColumn<QString>("ballText");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("lastNumbers");
        QTest::addColumn<QString>("answer");     // the cage band's, or the check band's
        QTest::addColumn<QString>("correction"); // the room's
        QTest::addColumn<QString>("verdict");    // the room's, on the card as confirmed
        QTest::addColumn<QString>("announcement");

        const QString full = QStringLiteral("Reste dans le panier 90 numéros");
        QTest::newRow("a turn under way") << Steps([](Room &r) { r.draw.play(DrawMode::Manual); }) << true << "?"
                                          << full << "" << "" << "" << "" << "";
        QTest::newRow("a number landed") << Steps([](Room &r) { r.turn(); }) << true << "1"
                                         << "Reste dans le panier 89 numéros" << "1" << "" << "" << ""
                                         << "Numéro 1";
        // The error box tells of the file; the number stays in the basket
        // and on the ball, and nothing is said.
        QTest::newRow("a number whose sound file failed")
            << Steps([](Room &r) {
                   r.out.failOn(1, "Fichier introuvable");
                   QVERIFY_THROWS_EXCEPTION(std::runtime_error, r.turn());
               })
            << true << "1" << full << "" << "" << "" << "" << "";
        QTest::newRow("a turn ended on an empty basket")
            << Steps([](Room &r) {
                   r.callAll();
                   r.render();
                   r.draw.play(DrawMode::Manual);
                   r.out.endTurn();
                   QVERIFY_THROWS_EXCEPTION(kalvora::ListIndexError, r.draw.turnEnded(true));
               })
            << true << "?" << "Reste dans le panier 0 numéros" << "90 89 88 87 86" << "" << "" << "" << "";
        QTest::newRow("a ball called from the cage")
            << Steps([](Room &r) { r.call(34); }) << true << "34" << "Reste dans le panier 89 numéros" << "34" << ""
            << "" << "" << "Numéro 34";
        QTest::newRow("a ball called again from the cage")
            << Steps([](Room &r) {
                   r.call(34);
                   r.render();
                   r.call(34);
               })
            << true << "34" << "Reste dans le panier 89 numéros" << "34"
            << "\u00AB\u00A034\u00A0\u00BB est déjà sorti." << "" << ""
            << "\u00AB\u00A034\u00A0\u00BB est déjà sorti.";
        QTest::newRow("a ball taken back")
            << Steps([](Room &r) {
                   r.call(34);
                   r.call(7);
                   r.render();
                   r.takeBack();
               })
            << false << "7" << "Reste dans le panier 89 numéros" << "34" << "Numéro 7 retiré" << "Numéro 7 retiré"
            << "" << "Numéro 7 retiré";
        QTest::newRow("a card confirmed")
            << Steps([](Room &r) {
                   for (int n = 1; n <= 5; ++n)
                       r.call(n);
                   r.render();
                   r.checkCard(QStringLiteral("5 4 3 2 1"), true);
               })
            << true << "5" << "Reste dans le panier 85 numéros" << "5 4 3 2 1" << FiveOutVerdict << "" << FiveOutVerdict
            << QStringLiteral("5 numéros sur 5 sont sortis. Aucun numéro ne manque. Le dernier numéro, 5, est sur le carton");
        // The operator's band answers the entry as typed; the room still
        // sees the card as confirmed, and the screen reader hears no refusal.
        QTest::newRow("a card typed wrong after one confirmed")
            << Steps([](Room &r) {
                   for (int n = 1; n <= 5; ++n)
                       r.call(n);
                   r.checkCard(QStringLiteral("5 4 3 2 1"), true);
                   r.render();
                   r.checkCard(QStringLiteral("5 4 x"), false);
               })
            << true << "5" << "Reste dans le panier 85 numéros" << "5 4 3 2 1"
            << "\u00AB\u00A0x\u00A0\u00BB n'est pas un numéro de 1 à 90." << "" << FiveOutVerdict << "";
        QTest::newRow("the end of the draw")
            << Steps([](Room &r) {
                   r.callAll();
                   r.render();
                   for (int tick = 0; tick < 5; ++tick)
                       r.draw.displayTick(5);
               })
            << false << "90" << "Tirage terminé" << "90 89 88 87 86" << "" << "" << "" << "Tirage terminé";
    }

    void whatTheRoomSees()
    {
        QFETCH(Steps, steps);
        QFETCH(bool, ballShown);
        QFETCH(QString, ballText);
        QFETCH(QString, status);
        QFETCH(QString, lastNumbers);
        QFETCH(QString, answer);
        QFETCH(QString, correction);
        QFETCH(QString, verdict);
        QFETCH(QString, announcement);
        Room r;
        steps(r);
        if (QTest::currentTestFailed())
            return;
        r.render();
        const RoomState &room = r.room;
        QCOMPARE(room.ballShown, ballShown);
        QCOMPARE(room.ballText, ballText);
        QCOMPARE(room.title, QStringLiteral("Loto du club"));
        QCOMPARE(room.status, status);
        QCOMPARE(lastNumbersOf(room), lastNumbers);
        QCOMPARE(room.cardChecked ? room.cardAnswer : room.cageAnswer, answer);
        QCOMPARE(room.correction, correction);
        QCOMPARE(room.verdict, verdict);
        QCOMPARE(room.announcement, announcement);
        // A render with nothing new says nothing again.
        r.render();
        QCOMPARE(r.room.announcement, QString());
    }

    // The room outlines the card as typed on the operator's board, and as
    // confirmed on the hall's; a card checked again after the check closed
    // is told again.
    void aCardIsToldOnceWhileTheCheckStaysOpen()
    {
        Room r;
        for (int n = 1; n <= 5; ++n)
            r.call(n);
        r.render();
        r.checkCard(QStringLiteral("1 2 3 4 5"), true);
        r.render();
        QCOMPARE(r.room.cardNumbers, (QSet<int>{1, 2, 3, 4, 5}));
        QVERIFY(!r.room.announcement.isEmpty());
        r.checkCard(QStringLiteral("1 2 3 4 5 60"), false);
        r.render();
        QCOMPARE(r.room.cardTyped, (QSet<int>{1, 2, 3, 4, 5, 60}));
        QCOMPARE(r.room.cardNumbers, (QSet<int>{1, 2, 3, 4, 5}));
        r.checkCard(QStringLiteral("1 2 3 4 5 x"), false);
        r.render();
        r.checkCard(QStringLiteral("1 2 3 4 5 60"), false);
        r.render();
        QCOMPARE(r.room.announcement, QString()); // the refusal between changes nothing
        r.view.band = Band::None;
        r.render();
        QVERIFY(!r.room.cardChecked);
        QVERIFY(r.room.cardNumbers.isEmpty());
        r.checkCard(QStringLiteral("1 2 3 4 5 60"), false);
        r.render();
        QCOMPARE(r.room.announcement,
                 QStringLiteral("5 numéros sur 6 sont sortis. Manquent : 60. Le dernier numéro, 5, est sur le carton"));
    }

    // With a partie applied the claim is judged for the phase being played,
    // the headline first: typed lines, or a card by its number in the
    // evening's series. The quine is played unless the steps say otherwise;
    // each entry is confirmed with Enter.
    void aClaimIsJudgedForThePhase_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("answer"); // the verdict under it, or the refusal
        QTest::addColumn<QString>("card");   // the lines drawn on the hall's screen
        QTest::addColumn<bool>("winner");    // G may confirm a winner
        const Steps fiveOut = [](Room &r) {
            for (int n : {3, 13, 24, 35, 46})
                r.call(n);
        };
        const Steps doubleQuine = [fiveOut](Room &r) {
            fiveOut(r);
            r.view.partie->phase = kalvora::Phase::DoubleQuine;
            for (int n : {1, 12, 23, 45})
                r.call(n);
        };
        const Steps series = [fiveOut](Room &r) {
            fiveOut(r);
            r.view.series = testSeries();
        };
        QTest::newRow("a quine") << fiveOut << "3 13 24 35 46" << "QUINE !"
                                 << "ligne 1 : complète\nLe dernier numéro, 46, est sur la ligne gagnante"
                                 << "3 13 24 35 46" << true;
        QTest::newRow("a quine not on the latest")
            << Steps([fiveOut](Room &r) {
                   fiveOut(r);
                   r.call(60);
               })
            << "3 13 24 35 46" << "QUINE !"
            << "ligne 1 : complète\nLe dernier numéro, 60, n'est pas sur la ligne gagnante" << "3 13 24 35 46" << true;
        QTest::newRow("one number short") << fiveOut << "3 13 24 35 47" << "PAS ENCORE" << "ligne 1 : manque 47"
                                          << "3 13 24 35 47" << false;
        QTest::newRow("a double quine, line 2 short")
            << doubleQuine << "3 13 24 35 46 / 1 12 23 34 45" << "PAS ENCORE"
            << "ligne 1 : complète\nligne 2 : manque 34" << "3 13 24 35 46 / 1 12 23 34 45" << false;
        QTest::newRow("a double quine on one line")
            << doubleQuine << "3 13 24 35 46" << "PAS ENCORE" << "Double quine : 2 lignes\nligne 1 : complète"
            << "3 13 24 35 46" << false;
        QTest::newRow("two missing") << fiveOut << "3 13 24 36 47" << "PAS ENCORE" << "ligne 1 : manquent 36, 47"
                                     << "3 13 24 36 47" << false;
        QTest::newRow("two in one column")
            << fiveOut << "3 5 13 24 35" << "" << "Ligne 1 : 3 et 5 sont dans la même colonne." << "" << false;
        QTest::newRow("a short line") << fiveOut << "3 13 / 24 35 46" << ""
                                      << "La ligne 1 a 2 numéros : une ligne a 5 numéros." << "" << false;
        QTest::newRow("a number on two lines")
            << fiveOut << "3 13 24 35 46 / 3 14 25 36 47" << ""
            << "3 est sur les lignes 1 et 2 : un numéro n'est qu'une fois sur un carton." << "" << false;
        QTest::newRow("four lines") << fiveOut << "1 12 23 34 45/2 13 24 35 46/6 17 28 39 50/7 18 29 60 70" << ""
                                    << "4 lignes : un carton en a 3." << "" << false;
        QTest::newRow("an empty line") << fiveOut << "3 13 24 35 46 /" << "" << "La ligne 2 est vide." << "" << false;
        QTest::newRow("a number twice") << fiveOut << "3 13 24 35 35" << "" << "35 est deux fois sur la ligne 1."
                                        << "" << false;
        QTest::newRow("no number") << fiveOut << "3 13 24 35 x" << ""
                                   << "\u00AB\u00A0x\u00A0\u00BB n'est pas un numéro de 1 à 90." << "" << false;
        // A card by number, its first line called: its three lines drawn,
        // the other two lacking all their numbers.
        const auto lines = kalvora::cardLines(testSeries(), CardThree);
        QStringList drawn;
        QStringList lacking;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QStringList numbers;
            for (int number : lines[i])
                numbers << QString::number(number);
            drawn << numbers.join(QLatin1Char(' '));
            if (i > 0)
                lacking << QStringLiteral("ligne %1 : manquent %2").arg(i + 1).arg(numbers.join(QStringLiteral(", ")));
        }
        QTest::newRow("a card by number")
            << Steps([lines](Room &r) {
                   r.view.series = testSeries();
                   for (int number : lines[0])
                       r.call(number);
               })
            << "*37" << "QUINE !"
            << QStringLiteral("Carton 37\nligne 1 : complète\n%1\nLe dernier numéro, %2, est sur la ligne gagnante")
                   .arg(lacking.join(QLatin1Char('\n')))
                   .arg(lines[0].back())
            << drawn.join(QStringLiteral(" / ")) << true;
        QTest::newRow("a card by number, no series")
            << fiveOut << "*37" << "" << "Tapez d'abord le code de la série dans la bande de la partie (P)" << ""
            << false;
        QTest::newRow("an unknown card number") << series << "*1235" << ""
                                                << "Carton 1235 inconnu : vérifiez le numéro" << "" << false;
        QTest::newRow("no card's number after n")
            << series << "n" << ""
            << "Tapez le numéro du carton après \u00AB\u00A0*\u00A0\u00BB ou \u00AB\u00A0n\u00A0\u00BB (Exemple : *356)."
            << "" << false;
    }

    void aClaimIsJudgedForThePhase()
    {
        QFETCH(Steps, steps);
        QFETCH(QString, entry);
        QFETCH(QString, headline);
        QFETCH(QString, answer);
        QFETCH(QString, card);
        QFETCH(bool, winner);
        Room r;
        r.view.partie = kalvora::Partie{};
        steps(r);
        r.render();
        r.checkCard(entry, true);
        r.render();
        const RoomState &room = r.room;
        // The operator's band and the room alike.
        QCOMPARE(room.cardHeadline, headline);
        QCOMPARE(room.headline, headline);
        QCOMPARE(room.cardAnswer, answer);
        QCOMPARE(room.verdict, headline.isEmpty() ? QString() : answer);
        QCOMPARE(linesOf(room.card), card);
        QCOMPARE(room.winnerToConfirm, winner);
        QCOMPARE(room.claim.has_value(), !headline.isEmpty());
        // Only a card by number is drawn in the operator's band.
        QCOMPARE(linesOf(room.typedCard), entry.startsWith(QLatin1Char('*')) ? card : QString());
        if (!headline.isEmpty())
            QVERIFY2(room.announcement.startsWith(headline), qPrintable(room.announcement));
    }

    // With no partie applied the check is a set of numbers, as before, and a
    // card's number names the missing series code.
    void withNoPartieTheCheckIsASet()
    {
        Room r;
        for (int n : {3, 13, 24, 35, 46})
            r.call(n);
        r.view.series = testSeries();
        for (const auto &[entry, out] : {std::pair{"3 13 24 35 46", 5}, std::pair{"3 5 13 24 35", 4}}) {
            r.checkCard(QString::fromLatin1(entry), true);
            r.render();
            QCOMPARE(r.room.headline, QString());
            QVERIFY(r.room.verdict.startsWith(QStringLiteral("%1 numéros sur 5 sont sortis").arg(out)));
            QVERIFY(!r.room.winnerToConfirm);
        }
        r.checkCard(QStringLiteral("3 13 / 24 35 46"), true);
        r.render();
        QCOMPARE(r.room.cardAnswer, QStringLiteral("\u00AB\u00A0/\u00A0\u00BB n'est pas un numéro de 1 à 90."));
        r.checkCard(QStringLiteral("*37"), true);
        r.render();
        QCOMPARE(r.room.cardAnswer, seriesMissingText());
    }

    // A winner confirmed is told to the room and said once, until the next
    // number is taken; the carton plein ends the partie.
    void aWinnerIsToldOnce()
    {
        Room r;
        r.view.partie = kalvora::Partie{.number = 2, .phase = kalvora::Phase::DoubleQuine, .over = false, .lots = {}};
        r.render();
        r.view.partie->phase = kalvora::Phase::CartonPlein;
        r.view.winner = kalvora::WinnerConfirmed{
            .confirmed = true, .won = kalvora::Phase::DoubleQuine, .partie = 2, .partieOver = false};
        r.view.winnerAt = r.draw.state().numbersTaken;
        ++r.view.winners;
        r.render();
        QCOMPARE(r.room.won, QStringLiteral("Double quine gagnée ! On joue le carton plein"));
        QCOMPARE(r.room.partie, QStringLiteral("Partie 2 \u00B7 Carton plein"));
        QCOMPARE(r.room.announcement, r.room.won);
        r.render();
        QCOMPARE(r.room.announcement, QString());
        r.call(7);
        r.render();
        QCOMPARE(r.room.won, QString());

        r.view.partie->over = true;
        r.view.winner = kalvora::WinnerConfirmed{
            .confirmed = true, .won = kalvora::Phase::CartonPlein, .partie = 2, .partieOver = true};
        r.view.winnerAt = r.draw.state().numbersTaken;
        ++r.view.winners;
        r.render();
        QCOMPARE(r.room.won, QStringLiteral("Carton plein gagné ! Partie 2 terminée"));
        QCOMPARE(r.room.partie, QStringLiteral("Partie 2 terminée"));
        QCOMPARE(r.room.announcement, r.room.won);
    }

    void statusText_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("text");
        QTest::newRow("full basket") << 90 << false << QStringLiteral("Reste dans le panier 90 numéros");
        QTest::newRow("one left, no singular") << 1 << false << QStringLiteral("Reste dans le panier 1 numéros");
        QTest::newRow("empty, last number still shown") << 0 << false << QStringLiteral("Reste dans le panier 0 numéros");
        QTest::newRow("over") << 0 << true << QStringLiteral("Tirage terminé");
    }

    void statusText()
    {
        QFETCH(int, remaining);
        QFETCH(bool, over);
        QFETCH(QString, text);
        kalvora::DrawState state;
        state.remaining = remaining;
        state.over = over;
        QCOMPARE(::statusText(state), text);
    }

    void verdictText_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("drawnCount");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<int>("latest"); // 0: none yet
        QTest::addColumn<bool>("latestOnCard");
        QTest::addColumn<QString>("text");
        QTest::newRow("line, won on the latest")
            << 5 << 5 << QList<int>{} << 20 << true
            << "5 numéros sur 5 sont sortis\nAucun numéro ne manque\nLe dernier numéro, 20, est sur le carton";
        QTest::newRow("line, two missing")
            << 5 << 3 << QList<int>{34, 56} << 20 << false
            << "3 numéros sur 5 sont sortis\nManquent : 34, 56\nLe dernier numéro, 20, n'est pas sur le carton";
        QTest::newRow("one out") << 2 << 1 << QList<int>{45} << 21 << true
                                 << "1 numéro sur 2 est sorti\nManquent : 45\nLe dernier numéro, 21, est sur le carton";
        QTest::newRow("nothing out of it")
            << 2 << 0 << QList<int>{21, 45} << 20 << false
            << "0 numéro sur 2 est sorti\nManquent : 21, 45\nLe dernier numéro, 20, n'est pas sur le carton";
        QTest::newRow("before any number") << 3 << 0 << QList<int>{5, 34, 56} << 0 << false
                                           << "0 numéro sur 3 est sorti\nManquent : 5, 34, 56\nAucun numéro n'est encore sorti";
    }

    void verdictText()
    {
        QFETCH(int, total);
        QFETCH(int, drawnCount);
        QFETCH(QList<int>, missing);
        QFETCH(int, latest);
        QFETCH(bool, latestOnCard);
        QFETCH(QString, text);
        kalvora::CardVerdict verdict{.total = total,
                                     .drawnCount = drawnCount,
                                     .missing = {missing.begin(), missing.end()},
                                     .latest = latest == 0 ? std::nullopt : std::optional<int>(latest),
                                     .latestOnCard = latestOnCard};
        QCOMPARE(::verdictText(verdict), text);
    }

    // The refusals, in the words the operator reads: each names its fault.
    void refusalTexts()
    {
        using Card = kalvora::CardRefusal;
        using Cage = kalvora::CageRefusal;
        const auto card = [](Card::Kind kind, const char *word, int count) {
            Card refusal;
            refusal.kind = kind;
            refusal.word = word;
            refusal.count = count;
            return refusal;
        };
        const auto cage = [](Cage::Kind kind, int number, const char *word) {
            Cage refusal;
            refusal.kind = kind;
            refusal.number = number;
            refusal.word = word;
            return refusal;
        };
        QCOMPARE(cardRefusalText(card(Card::Kind::NotABallNumber, "91", 0)),
                 QStringLiteral("\u00AB\u00A091\u00A0\u00BB n'est pas un numéro de 1 à 90."));
        QCOMPARE(cardRefusalText(card(Card::Kind::NoNumber, "", 0)),
                 QStringLiteral("Tapez de 1 à 15 numéros, séparés par des espaces ou des virgules."));
        QCOMPARE(cardRefusalText(card(Card::Kind::TooMany, "", 16)),
                 QStringLiteral("16 numéros : un carton en porte 15 au plus."));
        QCOMPARE(cageRefusalText(cage(Cage::Kind::NotABallNumber, 0, "quine")),
                 QStringLiteral("\u00AB\u00A0quine\u00A0\u00BB n'est pas un numéro de 1 à 90."));
        QCOMPARE(cageRefusalText(cage(Cage::Kind::AlreadyOut, 34, "")),
                 QStringLiteral("\u00AB\u00A034\u00A0\u00BB est déjà sorti."));
        QCOMPARE(cageRefusalText(cage(Cage::Kind::StillTurning, 0, "")),
                 QStringLiteral("La boule tourne encore : attendez qu'elle s'arrête."));
    }
};

QTEST_APPLESS_MAIN(RoomTest)
#include "tst_room.moc"
