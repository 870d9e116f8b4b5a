// Statistical checks of the real shuffle: the clock- and entropy-seeded
// source through the new draw, exactly as the window makes it.
//
// Set KALVORA_FAIRNESS_DRAWS to measure on a larger sample by hand; the
// statistics are printed and recorded as test properties.

#include "random.h"
#include "sequencer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

using kalvora::BallCount;
using kalvora::ClockRandom;
using kalvora::Sequencer;

namespace {

// 15,000 draws put about 167 counts in each cell of the position table, far
// above the few that the chi-square approximation needs, and take about a
// second optimized and a few seconds under AddressSanitizer.
constexpr int DefaultDraws = 15000;

// Upper 0.1 % points of the chi-square distribution, from the regularized
// incomplete gamma function (the Wilson-Hilferty approximation gives 136.04
// and 8315.66, which confirms them):
//   89 degrees of freedom (90 equally likely outcomes):     135.98
//   7921 = 89 x 89 degrees of freedom (the position table): 8315.66
constexpr double Critical89 = 135.98;
constexpr double Critical7921 = 8315.66;

int drawCount()
{
    if (const char *text = std::getenv("KALVORA_FAIRNESS_DRAWS")) {
        const int draws = std::atoi(text);
        if (draws > 0)
            return draws;
    }
    return DefaultDraws;
}

// counts[number - 1][position]: how often each number came out at each place
// of the draw, over `draws` new draws.
using PositionTable = std::array<std::array<long, BallCount>, BallCount>;

PositionTable tallyDraws(int draws)
{
    ClockRandom random;
    Sequencer seq(random);
    PositionTable counts{};
    for (int d = 0; d < draws; ++d) {
        seq.newDraw();
        const auto &lines = seq.basket().basket().lines();
        for (std::size_t position = 0; position < lines.size(); ++position)
            ++counts[static_cast<std::size_t>(std::stoi(lines[position]) - 1)][position];
    }
    return counts;
}

struct Statistics
{
    double firstNumber; // chi-square, 89 degrees of freedom
    double positions;   // chi-square, 7921 degrees of freedom
};

// First number: the column of position 0 is a multinomial sample of `draws`
// over 90 equally likely numbers, so Pearson's statistic is chi-square with
// 89 degrees of freedom.
//
// Positions: every draw adds a permutation matrix to the table, so all row
// and column sums are fixed and the cells are not independent multinomial
// counts. For one uniform permutation matrix the covariance of the cells is
// (1/89) C (x) C, C = I - J/90 the centering projection of rank 89; summed
// over N draws and divided by the expected count N/90 it becomes
// (90/89) C (x) C. Pearson's sum over the 8100 cells is therefore, for large
// N, (90/89) times a chi-square with 89 x 89 = 7921 degrees of freedom: the
// sum scaled by 89/90 is tested against chi-square(7921). (Without the
// scaling its mean would be 8010, not 7921, and a fair shuffle would exceed
// the critical value in 0.9 % of runs instead of 0.1 %.)
Statistics measure(const PositionTable &counts, int draws)
{
    const double expected = static_cast<double>(draws) / BallCount;
    double first = 0;
    double all = 0;
    for (const auto &row : counts) {
        for (std::size_t position = 0; position < row.size(); ++position) {
            const double d = static_cast<double>(row[position]) - expected;
            all += d * d / expected;
            if (position == 0)
                first += d * d / expected;
        }
    }
    return {first, all * (BallCount - 1) / BallCount};
}

} // namespace

// A fair shuffle exceeds each 0.1 % critical value once in a thousand runs.
// So that the test does not fail spuriously that often, an excess is checked
// on a second, fresh sample and only a repeated excess fails: the false
// alarm rate is then 0.001^2 = one run in a million per statistic (about two
// in a million for the test), while a biased shuffle exceeds both times.
TEST(Fairness, firstNumberAndEveryNumbersPositionAreUniform)
{
    const int draws = drawCount();
    bool firstHigh = false;
    bool positionsHigh = false;
    for (int sample = 1; sample <= 2; ++sample) {
        const Statistics s = measure(tallyDraws(draws), draws);
        std::cout << std::fixed << std::setprecision(2) << "sample " << sample << ", "
                  << draws << " draws: first number chi2 = " << s.firstNumber
                  << " (89 df, critical " << Critical89 << "), positions chi2 = " << s.positions
                  << " (7921 df, critical " << Critical7921 << ")\n";
        const std::string prefix = "sample" + std::to_string(sample);
        RecordProperty(prefix + "_draws", draws);
        RecordProperty(prefix + "_first_number_chi2", std::to_string(s.firstNumber));
        RecordProperty(prefix + "_positions_chi2", std::to_string(s.positions));

        const bool firstAbove = s.firstNumber > Critical89;
        const bool positionsAbove = s.positions > Critical7921;
        if (sample == 1) {
            firstHigh = firstAbove;
            positionsHigh = positionsAbove;
            if (!firstHigh && !positionsHigh)
                return;
        } else {
            EXPECT_FALSE(firstHigh && firstAbove)
                << "the first number is not uniform in two samples running";
            EXPECT_FALSE(positionsHigh && positionsAbove)
                << "the positions are not uniform in two samples running";
        }
    }
}

// Clock-only seeding repeats a draw when two new draws fall in one clock
// tick; the system's entropy must keep them apart.
TEST(Fairness, drawsMadeBackToBackDiffer)
{
    ClockRandom random;
    Sequencer seq(random);
    seq.newDraw();
    for (int pair = 0; pair < 1000; ++pair) {
        const std::vector<std::string> previous = seq.basket().basket().lines();
        seq.newDraw();
        ASSERT_NE(seq.basket().basket().lines(), previous) << "pair " << pair;
    }
}
