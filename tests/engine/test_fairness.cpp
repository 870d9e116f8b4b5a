// Statistical checks of the real shuffle: the entropy-seeded source through
// the new draw, exactly as the window makes it; and what a reseed takes from
// the system's randomness.
//
// Set KALVORA_FAIRNESS_DRAWS to measure on a larger sample by hand; the
// statistics are printed with the chance that a fair draw scatters more, and
// recorded as test properties. Two disabled tests, run by hand, show the
// statistics' spread over KALVORA_CALIBRATION_SAMPLES samples: of simulated
// fair draws (the limits' calibration) and of the program's own draws.

#include "random.h"
#include "basket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using kalvora::BallCount;
using kalvora::ClockRandom;
using kalvora::DrawBasket;

namespace {

// A new draw as the draw makes it: the lists emptied, then a shuffle.
void newDraw(DrawBasket &basket, kalvora::RandomSource &random)
{
    basket.clear();
    basket.shuffle(random);
}


// 15,000 draws put about 167 counts in each cell of the position and pair
// tables, far above the few that the chi-square approximation needs, and take
// about a second optimized and a few seconds under AddressSanitizer.
constexpr int DefaultDraws = 15000;

// The pair table's Pearson sum is a weighted sum of chi-squares (see
// measure()): mean 7921, variance 2 x 8009. Scaled by 7921/8009 it has the
// mean and variance of a chi-square with 7921^2/8009 degrees of freedom,
// which is its distribution to within 0.00001 at the 0.1 % point.
constexpr double PairsScale = 7921.0 / 8009.0;
constexpr double PairsDegrees = 7921.0 * 7921.0 / 8009.0; // 7833.97

// Upper 0.1 % points of the chi-square distribution, from the regularized
// incomplete gamma function (limitsAreTheTenthOfAPercentPoints checks them):
//   89 degrees of freedom (90 equally likely outcomes):      135.98
//   7921 = 89 x 89 degrees of freedom (the position table):  8315.66
//   7833.97 degrees of freedom (the scaled pair table):      8226.48
constexpr double Critical89 = 135.98;
constexpr double Critical7921 = 8315.66;
constexpr double CriticalPairs = 8226.48;

int envCount(const char *name, int fallback)
{
    if (const char *text = std::getenv(name)) {
        const int count = std::atoi(text);
        if (count > 0)
            return count;
    }
    return fallback;
}

int drawCount()
{
    return envCount("KALVORA_FAIRNESS_DRAWS", DefaultDraws);
}

using Order = std::array<int, BallCount>;
using Table = std::array<std::array<long, BallCount>, BallCount>;

// What a run of draws put where.
struct Tally
{
    int draws = 0;
    // positions[number - 1][place]: how often each number came out at each
    // place of the draw.
    Table positions{};
    // pairs[a - 1][b - 1]: how often b came out right after a. The diagonal
    // stays 0.
    Table pairs{};

    void add(const Order &order)
    {
        ++draws;
        for (std::size_t place = 0; place < order.size(); ++place)
            ++positions[static_cast<std::size_t>(order[place] - 1)][place];
        for (std::size_t place = 0; place + 1 < order.size(); ++place)
            ++pairs[static_cast<std::size_t>(order[place] - 1)]
                   [static_cast<std::size_t>(order[place + 1] - 1)];
    }
};

Tally tallyOrders(int draws, const std::function<void(Order &)> &makeOrder)
{
    Tally tally;
    Order order{};
    for (int d = 0; d < draws; ++d) {
        makeOrder(order);
        tally.add(order);
    }
    return tally;
}

// Real draws, as the window makes them.
Tally tallyDraws(int draws)
{
    ClockRandom random;
    DrawBasket drawBasket;
    return tallyOrders(draws, [&](Order &order) {
        newDraw(drawBasket, random);
        const auto &lines = drawBasket.basket().lines();
        for (std::size_t place = 0; place < order.size(); ++place)
            order[place] = std::stoi(lines[place]);
    });
}

// A fair shuffle for calibration and for building faulty draws: a plain
// Fisher-Yates shuffle on a 64-bit Mersenne Twister.
void fairOrder(Order &order, std::mt19937_64 &engine)
{
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), engine);
}

struct Statistics
{
    double firstNumber; // chi-square, 89 degrees of freedom
    double positions;   // chi-square, 7921 degrees of freedom
    double pairs;       // about chi-square, 7833.97 degrees of freedom
};

// First number: the column of place 0 is a multinomial sample of `draws`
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
//
// Pairs: one draw puts 89 ones in the 90 x 89 table of ordered pairs (a, b),
// a != b; each cell is 1 with chance 1/90, so the expected count is N/90.
// The cells of one draw are dependent. Their covariance, times 90^2, is
// 89 on the diagonal; -1 between (a, b) and a pair sharing its first number,
// or its second, or the reversed pair (b, a), since no two of those can both
// come out in one draw; and +1/89 between any other two pairs (two given
// pairs come out together with chance 88!/90!). Every renumbering of 1..90
// leaves this covariance as it is, so it acts as one number on each of the
// pieces into which the renumberings split the table's space, and Pearson's
// sum tends to
//   chi-square(3915)                for the symmetric part with zero margins
//   + 91/89 x chi-square(3916)      for the antisymmetric part
//   + 1/89  x chi-square(178)       for the margins (each number is followed
//                                   by one other unless it came out last)
// with mean 7921 and variance 2 x 8009. It is scaled by 7921/8009 and tested
// against a chi-square with the matching 7921^2/8009 = 7833.97 degrees of
// freedom; the exact 0.1 % point of the weighted sum (Imhof's formula)
// differs from this one by 0.002.
Statistics measure(const Tally &tally)
{
    const double expected = static_cast<double>(tally.draws) / BallCount;
    double first = 0;
    double positions = 0;
    double pairs = 0;
    for (std::size_t number = 0; number < tally.positions.size(); ++number) {
        for (std::size_t place = 0; place < BallCount; ++place) {
            const double d = static_cast<double>(tally.positions[number][place]) - expected;
            positions += d * d / expected;
            if (place == 0)
                first += d * d / expected;
        }
        for (std::size_t next = 0; next < BallCount; ++next) {
            if (next == number)
                continue;
            const double d = static_cast<double>(tally.pairs[number][next]) - expected;
            pairs += d * d / expected;
        }
    }
    return {first, positions * (BallCount - 1) / BallCount, pairs * PairsScale};
}

struct Check
{
    const char *what;
    double Statistics::*value;
    double degrees;
    double critical;
};

constexpr std::array<Check, 3> Checks = {{
    {"first number", &Statistics::firstNumber, 89, Critical89},
    {"positions", &Statistics::positions, 7921, Critical7921},
    {"pairs", &Statistics::pairs, PairsDegrees, CriticalPairs},
}};

// Regularized upper incomplete gamma function Q(a, x), by its series below
// x = a + 1 and its continued fraction (modified Lentz) above.
double upperGamma(double a, double x)
{
    const double logPrefix = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1) {
        double term = 1 / a;
        double sum = term;
        for (int n = 1; n < 100000 && std::abs(term) > std::abs(sum) * 1e-16; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return 1 - sum * std::exp(logPrefix);
    }
    constexpr double Tiny = 1e-300;
    double b = x + 1 - a;
    double c = 1 / Tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::abs(d) < Tiny)
            d = Tiny;
        c = b + an / c;
        if (std::abs(c) < Tiny)
            c = Tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1) < 1e-16)
            break;
    }
    return std::exp(logPrefix) * h;
}

// The chance that a chi-square with `degrees` degrees of freedom exceeds x.
double upperTail(double x, double degrees)
{
    return upperGamma(degrees / 2, x / 2);
}

void print(int sample, const Tally &tally, const Statistics &s)
{
    std::cout << "sample " << sample << ", " << tally.draws << " draws:\n";
    for (const Check &check : Checks) {
        const double value = s.*check.value;
        std::cout << std::fixed << std::setprecision(2) << "  " << check.what
                  << " chi2 = " << value << " (" << check.degrees << " df, limit "
                  << check.critical << "), a fair draw scatters more in "
                  << std::setprecision(1) << 100 * upperTail(value, check.degrees) << " %\n";
    }
}

// Draws that are fair except that every hundredth one runs through the
// numbers in order, from a random start: r+1, r+2, ..., 90, 1, ..., r. Such a
// round puts each number at each place equally often, so the first number
// and the places stay exactly uniform; only what follows what gives it away.
Tally tallyDrawsSometimesInRounds(int draws)
{
    std::mt19937_64 engine(20240611);
    int d = 0;
    return tallyOrders(draws, [&](Order &order) {
        if (d++ % 100 != 0) {
            fairOrder(order, engine);
            return;
        }
        const int start = std::uniform_int_distribution<int>(0, BallCount - 1)(engine);
        for (int place = 0; place < BallCount; ++place)
            order[static_cast<std::size_t>(place)] = (start + place) % BallCount + 1;
    });
}

// The device words and the clock that a ClockRandom under test is given.
struct FakeSystem
{
    std::vector<std::uint32_t> words;
    std::size_t next = 0;
    long taken = 0;

    ClockRandom::WordSource device()
    {
        return [this] {
            ++taken;
            const std::uint32_t word = words.empty() ? 0 : words[next % words.size()];
            ++next;
            return word;
        };
    }
    static ClockRandom::TickSource fixedClock()
    {
        return [] { return std::uint64_t{0x0123456789abcdef}; };
    }
};

// The generator's next outputs, enough to show every word of its state.
std::vector<int> fingerprint(ClockRandom &random)
{
    std::vector<int> outputs(std::mt19937::state_size);
    for (int &output : outputs)
        output = random.below(std::numeric_limits<int>::max());
    return outputs;
}

} // namespace

// A fair shuffle exceeds each 0.1 % critical value once in a thousand runs.
// So that the test does not fail spuriously that often, an excess is checked
// on a second, fresh sample and only a repeated excess fails: the false
// alarm rate is then 0.001^2 = one run in a million per statistic (about
// three in a million for the test), while a biased shuffle exceeds both
// times.
TEST(Fairness, firstNumberPositionsAndConsecutivePairsAreUniform)
{
    const int draws = drawCount();
    std::array<bool, Checks.size()> high{};
    for (int sample = 1; sample <= 2; ++sample) {
        const Tally tally = tallyDraws(draws);
        const Statistics s = measure(tally);
        print(sample, tally, s);
        const std::string prefix = "sample" + std::to_string(sample);
        RecordProperty(prefix + "_draws", draws);
        RecordProperty(prefix + "_first_number_chi2", std::to_string(s.firstNumber));
        RecordProperty(prefix + "_positions_chi2", std::to_string(s.positions));
        RecordProperty(prefix + "_pairs_chi2", std::to_string(s.pairs));

        for (std::size_t i = 0; i < Checks.size(); ++i) {
            const bool above = s.*Checks[i].value > Checks[i].critical;
            if (sample == 1)
                high[i] = above;
            else
                EXPECT_FALSE(high[i] && above)
                    << "the " << Checks[i].what << " are not uniform in two samples running";
        }
        if (sample == 1 && std::none_of(high.begin(), high.end(), [](bool h) { return h; }))
            return;
    }
}

// A draw whose order sometimes runs in sequence is invisible to the first
// number and the places; the pairs must catch it.
TEST(Fairness, pairsCatchDrawsThatSometimesRunInSequence)
{
    const Statistics s = measure(tallyDrawsSometimesInRounds(DefaultDraws));
    EXPECT_LT(s.firstNumber, Critical89);
    EXPECT_LT(s.positions, Critical7921);
    EXPECT_GT(s.pairs, CriticalPairs);
}

TEST(Fairness, limitsAreTheTenthOfAPercentPoints)
{
    for (const Check &check : Checks) {
        SCOPED_TRACE(check.what);
        // The limits are rounded to two decimals, which moves the tail by
        // at most 0.0000005 (at 89 degrees of freedom).
        EXPECT_NEAR(upperTail(check.critical, check.degrees), 0.001, 0.000001);
    }
}

// 90 numbers have 90! orders; for every one of them to be possible, a draw
// must rest on at least log2(90!) = 458.997 bits of randomness. A new draw
// fills the generator's whole state from the device.
TEST(Fairness, aNewDrawTakesTheWholeGeneratorStateFromTheDevice)
{
    FakeSystem system;
    ClockRandom random(system.device(), FakeSystem::fixedClock());
    DrawBasket drawBasket;
    const long before = system.taken;
    newDraw(drawBasket, random);
    const long taken = system.taken - before;

    const double bitsNeeded = std::lgamma(BallCount + 1.0) / std::log(2.0);
    EXPECT_GE(static_cast<double>(taken * 32), bitsNeeded);
    EXPECT_GE(taken, static_cast<long>(std::mt19937::state_size));
}

// Taking the words is not enough: each must reach the generator. Changing any
// one of them must change what the generator gives.
TEST(Fairness, everyDeviceWordReachesTheGenerator)
{
    std::vector<std::uint32_t> words(std::mt19937::state_size);
    std::mt19937 wordMaker(7);
    for (std::uint32_t &word : words)
        word = static_cast<std::uint32_t>(wordMaker());

    auto fingerprintOf = [](const std::vector<std::uint32_t> &deviceWords) {
        FakeSystem system{deviceWords};
        ClockRandom random(system.device(), FakeSystem::fixedClock());
        return fingerprint(random);
    };
    const std::vector<int> reference = fingerprintOf(words);
    // The same words and clock give the same outputs: the device and the
    // clock are the generator's only inputs, so the comparisons below mean
    // something.
    ASSERT_EQ(fingerprintOf(words), reference);

    for (std::size_t position = 0; position < words.size(); ++position) {
        std::vector<std::uint32_t> changed = words;
        changed[position] = ~changed[position];
        EXPECT_NE(fingerprintOf(changed), reference) << "device word " << position;
    }
}

// Clock-only seeding repeats a draw when two new draws fall in one clock
// tick; the system's entropy must keep them apart.
TEST(Fairness, drawsMadeBackToBackDiffer)
{
    ClockRandom random;
    DrawBasket drawBasket;
    newDraw(drawBasket, random);
    for (int pair = 0; pair < 1000; ++pair) {
        const std::vector<std::string> previous = drawBasket.basket().lines();
        newDraw(drawBasket, random);
        ASSERT_NE(drawBasket.basket().lines(), previous) << "pair " << pair;
    }
}

// The three statistics over many samples, against what their limits assume:
// each statistic's mean should be close to its degrees of freedom, its
// variance close to twice that, and about one sample in a thousand above its
// limit. A spread too narrow is as suspect as one too wide.
void summarize(const char *source, int samples, int draws, const std::function<Tally()> &sample)
{
    std::array<std::vector<double>, Checks.size()> values;
    for (int n = 0; n < samples; ++n) {
        const Statistics s = measure(sample());
        for (std::size_t i = 0; i < Checks.size(); ++i)
            values[i].push_back(s.*Checks[i].value);
    }
    std::cout << samples << " samples of " << draws << " " << source << ":\n";
    for (std::size_t i = 0; i < Checks.size(); ++i) {
        const std::vector<double> &v = values[i];
        const double mean = std::accumulate(v.begin(), v.end(), 0.0) / samples;
        double squares = 0;
        for (double x : v)
            squares += (x - mean) * (x - mean);
        const double variance = squares / (samples - 1);
        const auto above = std::count_if(v.begin(), v.end(),
                                         [&](double x) { return x > Checks[i].critical; });
        std::cout << std::fixed << std::setprecision(2) << "  " << Checks[i].what
                  << ": mean " << mean << " (expected " << Checks[i].degrees << " +- "
                  << std::sqrt(2 * Checks[i].degrees / samples) << "), variance " << variance
                  << " (expected " << 2 * Checks[i].degrees << "), " << above
                  << " above the limit (expected " << samples / 1000.0 << ")\n";
    }
}

// Run by hand (--gtest_also_run_disabled_tests): the limits checked on
// simulated fair draws, KALVORA_CALIBRATION_SAMPLES samples of
// KALVORA_FAIRNESS_DRAWS draws.
TEST(Fairness, DISABLED_calibrateOnSimulatedFairDraws)
{
    const int draws = drawCount();
    std::mt19937_64 engine{std::random_device{}()};
    summarize("simulated fair draws", envCount("KALVORA_CALIBRATION_SAMPLES", 2000), draws, [&] {
        return tallyOrders(draws, [&](Order &order) { fairOrder(order, engine); });
    });
}

// Run by hand: the same summary on the program's own draws.
TEST(Fairness, DISABLED_spreadOverManySamplesOfRealDraws)
{
    const int draws = drawCount();
    summarize("real draws", envCount("KALVORA_CALIBRATION_SAMPLES", 2000), draws,
              [&] { return tallyDraws(draws); });
}
