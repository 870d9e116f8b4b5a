// What the room sees, worked out from the draw and the window's view state
// alone: no widget, no application object.

#include "room/roomstate.h"
#include "room/roomtexts.h"

#include "scripteddrawoutputs.h"
#include "scriptedrandom.h"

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
