#include <engine/cardlines.h>
#include <engine/partie.h>
#include "scriptedrandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kalvora::Evening;
using kalvora::Partie;
using kalvora::Phase;
using kalvora::PhaseVerdict;
using kalvora::WinnerConfirmed;

namespace {

PhaseVerdict verdict(Phase phase, bool won)
{
    PhaseVerdict v;
    v.phase = phase;
    v.won = won;
    return v;
}

Partie partie(int number, Phase phase)
{
    Partie p;
    p.number = number;
    p.phase = phase;
    p.lots = {"Un jambon", "Un bon d'achat", "Une télévision"};
    return p;
}

} // namespace

// A partie is played for its quine, then its double quine, then its carton
// plein, each confirmed winner moving it on; after the carton plein it ends
// and the next one is proposed, numbered one more, from its quine.
TEST(Partie, movesThroughItsPhasesAndEndsAfterTheCartonPlein)
{
    Evening evening;
    EXPECT_FALSE(evening.applied());
    EXPECT_EQ(evening.proposal(), Partie{}) << "the first partie proposed is number 1 at its quine";
    EXPECT_EQ(evening.proposal().number, 1);

    evening.apply(partie(2, Phase::Quine));
    ASSERT_TRUE(evening.applied());
    EXPECT_EQ(evening.partie().lot(), "Un jambon");
    EXPECT_EQ(evening.proposal(), evening.partie()) << "the band reopens on the partie being played";

    struct Step {
        Phase won;
        Phase next;
        bool partieOver;
    };
    const Step steps[] = {
        {Phase::Quine, Phase::DoubleQuine, false},
        {Phase::DoubleQuine, Phase::CartonPlein, false},
        {Phase::CartonPlein, Phase::CartonPlein, true},
    };
    for (const Step &step : steps) {
        const WinnerConfirmed confirmed = evening.confirmWinner(verdict(step.won, true));
        EXPECT_TRUE(confirmed.confirmed);
        EXPECT_EQ(confirmed.won, step.won);
        EXPECT_EQ(confirmed.partie, 2);
        EXPECT_EQ(confirmed.partieOver, step.partieOver);
        EXPECT_EQ(evening.partie().phase, step.next);
        EXPECT_EQ(evening.partie().over, step.partieOver);
    }
    EXPECT_EQ(evening.partie().lot(Phase::CartonPlein), "Une télévision");

    const Partie next = evening.proposal();
    EXPECT_EQ(next.number, 3);
    EXPECT_EQ(next.phase, Phase::Quine);
    EXPECT_FALSE(next.over);
    EXPECT_EQ(next.lots, (std::array<std::string, kalvora::PhaseCount>{})) << "each partie has its own lots";

    evening.apply(next);
    EXPECT_EQ(evening.partie().number, 3);
    EXPECT_FALSE(evening.partie().over);
}

// Only a winning verdict for the phase being played, in a partie being
// played, confirms a winner; anything else changes nothing.
TEST(Partie, confirmsOnlyAWinningVerdictForThePhaseBeingPlayed)
{
    struct Case {
        const char *name;
        bool apply;
        Phase playing;
        bool endPartie; // the carton plein already won
        PhaseVerdict shown;
    };
    const Case cases[] = {
        {"no partie applied", false, Phase::Quine, false, verdict(Phase::Quine, true)},
        {"not won", true, Phase::Quine, false, verdict(Phase::Quine, false)},
        {"won for another phase", true, Phase::DoubleQuine, false, verdict(Phase::Quine, true)},
        {"the partie is over", true, Phase::CartonPlein, true, verdict(Phase::CartonPlein, true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Evening evening;
        if (c.apply)
            evening.apply(partie(1, c.playing));
        if (c.endPartie) {
            ASSERT_TRUE(evening.confirmWinner(verdict(c.playing, true)).confirmed);
        }
        const Partie before = evening.partie();
        const Partie proposed = evening.proposal();
        EXPECT_FALSE(evening.confirmWinner(c.shown).confirmed);
        EXPECT_EQ(evening.partie(), before);
        EXPECT_EQ(evening.proposal(), proposed);
        EXPECT_EQ(evening.applied(), c.apply);
    }
}

// The operator's partie is played as applied: from the phase it names, a
// number below 1 taken as 1, never over, its lots as typed.
TEST(Partie, isPlayedAsTheOperatorAppliesIt)
{
    Evening evening;
    Partie typed = partie(0, Phase::CartonPlein);
    typed.over = true;
    evening.apply(typed);
    EXPECT_EQ(evening.partie().number, 1);
    EXPECT_EQ(evening.partie().phase, Phase::CartonPlein);
    EXPECT_FALSE(evening.partie().over);
    EXPECT_EQ(evening.partie().lots, typed.lots);
    EXPECT_EQ(evening.confirmWinner(verdict(Phase::CartonPlein, true)).partieOver, true);
    EXPECT_EQ(evening.proposal().number, 2);
}

// The lot draws one of 1..N from one fresh reseed and one uniform choice
// below N; no claimant draws nothing and leaves the source alone.
TEST(Lot, drawsOneClaimantFromOneReseedAndOneChoice)
{
    struct Case {
        int claimants;
        int pick; // what the source answers
        int winner;
    };
    const Case cases[] = {{1, 0, 1}, {3, 0, 1}, {3, 2, 3}, {7, 4, 5}, {0, 0, 0}, {-2, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.claimants);
        std::vector<int> asked;
        kalvora::test::ScriptedRandom random([&](int, int n) {
            asked.push_back(n);
            return c.pick;
        });
        EXPECT_EQ(kalvora::drawLot(c.claimants, random), c.winner);
        const bool drawn = c.claimants > 0;
        EXPECT_EQ(random.reseeds(), drawn ? 1 : 0);
        EXPECT_EQ(asked, drawn ? std::vector<int>{c.claimants} : std::vector<int>{});
    }
}

// From the kernel's randomness, every claimant can win and none outside 1..N.
TEST(Lot, fromTheKernelLandsOnEveryClaimantAndNoOther)
{
    kalvora::KernelRandom random;
    constexpr int Claimants = 4;
    std::vector<int> wins(Claimants + 1);
    for (int lot = 0; lot < 400; ++lot) {
        const int winner = kalvora::drawLot(Claimants, random);
        ASSERT_GE(winner, 1);
        ASSERT_LE(winner, Claimants);
        ++wins[static_cast<std::size_t>(winner)];
    }
    for (int claimant = 1; claimant <= Claimants; ++claimant)
        EXPECT_GT(wins[static_cast<std::size_t>(claimant)], 0) << claimant;
}
