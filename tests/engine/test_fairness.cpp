// Statistical checks of the real shuffle: the kernel-seeded source through
// the new draw, exactly as the window makes it; what a reseed takes from the
// kernel's randomness, and which of those words a draw depends on.
//
// Set KALVORA_FAIRNESS_DRAWS to measure on a larger sample by hand; the
// statistics are printed with the chance that a fair draw scatters more, and
// recorded as test properties, followed by how often each number came out
// first (scripts/fairness-plot.sh draws those counts). Two disabled tests,
// run by hand, show the statistics' spread over KALVORA_CALIBRATION_SAMPLES
// samples: of simulated fair draws (the limits' calibration) and of the
// program's own draws.

#include <engine/basket.h>
#include <engine/random.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <numeric>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

using kalvora::BallCount;
using kalvora::KernelRandom;
using kalvora::DrawBasket;

namespace {

// A new draw as the draw makes it: a shuffle into a new basket.
void newDraw(DrawBasket &basket, kalvora::RandomSource &random)
{
    basket = DrawBasket();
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

// Lower and upper 0.1 % points of the chi-square distribution, from the
// regularized incomplete gamma function (limitsAreTheTenthOfAPercentPoints
// checks them):
//   89 degrees of freedom (90 equally likely outcomes):        53.39   135.98
//   7921 = 89 x 89 degrees of freedom (the position table):  7537.74  8315.66
//   7833.97 degrees of freedom (the scaled pair table):      7452.85  8226.48
// A statistic below its lower limit means draws more even than chance makes
// them: as much a fault as one above the upper limit.
constexpr double Lower89 = 53.39;
constexpr double Upper89 = 135.98;
constexpr double Lower7921 = 7537.74;
constexpr double Upper7921 = 8315.66;
constexpr double LowerPairs = 7452.85;
constexpr double UpperPairs = 8226.48;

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
    KernelRandom random;
    DrawBasket drawBasket;
    return tallyOrders(draws, [&](Order &order) {
        newDraw(drawBasket, random);
        const auto &numbers = drawBasket.basket().numbers();
        for (std::size_t place = 0; place < order.size(); ++place)
            order[place] = numbers[place];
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
// the upper limit in 0.9 % of runs instead of 0.1 %.)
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
// freedom; the exact lower and upper 0.1 % points of the weighted sum
// (Imhof's formula) differ from these ones by 0.002.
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
    double lower;
    double upper;
};

constexpr std::array<Check, 3> Checks = {{
    {"first number", &Statistics::firstNumber, 89, Lower89, Upper89},
    {"positions", &Statistics::positions, 7921, Lower7921, Upper7921},
    {"pairs", &Statistics::pairs, PairsDegrees, LowerPairs, UpperPairs},
}};

// Where a statistic fell against its limits.
enum class Verdict { Within, TooEven, TooScattered };

Verdict verdictOf(const Check &check, const Statistics &s)
{
    const double value = s.*check.value;
    if (value < check.lower)
        return Verdict::TooEven;
    if (value > check.upper)
        return Verdict::TooScattered;
    return Verdict::Within;
}

const char *describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Within:
        return "within the limits";
    case Verdict::TooEven:
        return "too even (below the lower limit)";
    case Verdict::TooScattered:
        return "too scattered (above the upper limit)";
    }
    return "?";
}

using Verdicts = std::array<Verdict, Checks.size()>;

// A fair shuffle falls outside each statistic's limits in two runs out of a
// thousand, one below and one above. So that a fair draw does not fail that
// often, a statistic outside its limits is measured again on a second, fresh
// sample, and it fails only when it falls outside on the same side both
// times: a fair draw then fails about twice in a million runs per statistic
// (about six in a million for the three), while a faulty draw falls outside
// both times. Returns each statistic's verdict; `seen` is told every sample's
// figures.
Verdicts judge(const std::function<Tally()> &sample,
               const std::function<void(int, const Tally &, const Statistics &)> &seen)
{
    Verdicts first{};
    Verdicts verdicts{};
    for (int n = 1; n <= 2; ++n) {
        const Tally tally = sample();
        const Statistics s = measure(tally);
        seen(n, tally, s);
        for (std::size_t i = 0; i < Checks.size(); ++i) {
            const Verdict verdict = verdictOf(Checks[i], s);
            if (n == 1)
                first[i] = verdict;
            else
                verdicts[i] = verdict == first[i] ? verdict : Verdict::Within;
        }
        if (n == 1 && std::all_of(first.begin(), first.end(),
                                  [](Verdict v) { return v == Verdict::Within; }))
            return first;
    }
    return verdicts;
}

// Regularized incomplete gamma functions P(a, x) and Q(a, x) = 1 - P(a, x),
// by the series of P below x = a + 1 and the continued fraction of Q
// (modified Lentz) above, each the side it is accurate on.
struct Gamma
{
    double lower; // P(a, x)
    double upper; // Q(a, x)
};

Gamma incompleteGamma(double a, double x)
{
    const double logPrefix = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1) {
        double term = 1 / a;
        double sum = term;
        for (int n = 1; n < 100000 && std::abs(term) > std::abs(sum) * 1e-16; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        const double p = sum * std::exp(logPrefix);
        return {p, 1 - p};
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
    const double q = std::exp(logPrefix) * h;
    return {1 - q, q};
}

// The chance that a chi-square with `degrees` degrees of freedom falls below
// x, and above it.
double lowerTail(double x, double degrees)
{
    return incompleteGamma(degrees / 2, x / 2).lower;
}
double upperTail(double x, double degrees)
{
    return incompleteGamma(degrees / 2, x / 2).upper;
}

// The figures of one sample, then how often each number came out first, in
// the order 1 to 90 (the line scripts/fairness-plot.sh reads).
void print(int sample, const Tally &tally, const Statistics &s)
{
    std::cout << "sample " << sample << ", " << tally.draws << " draws:\n";
    for (const Check &check : Checks) {
        const double value = s.*check.value;
        std::cout << std::fixed << std::setprecision(2) << "  " << check.what
                  << " chi2 = " << value << " (" << check.degrees << " df, limits "
                  << check.lower << " and " << check.upper
                  << "), a fair draw scatters more in " << std::setprecision(1)
                  << 100 * upperTail(value, check.degrees) << " %\n";
    }
    std::cout << "  first number counts, 1 to 90:";
    for (const auto &places : tally.positions)
        std::cout << ' ' << places[0];
    std::cout << '\n';
}

// A source of orders for a run of draws, made afresh for each run.
using OrderMaker = std::function<void(Order &)>;

// A fair shuffle on a fixed seed.
OrderMaker fairDraws()
{
    return [engine = std::mt19937_64(20240611)](Order &order) mutable { fairOrder(order, engine); };
}

// The numbers in order, rotated by one more place at every draw: 1, 2, ...,
// 90, then 2, 3, ..., 90, 1, and so on. Every number comes first and at every
// place in turn, far more evenly than chance would have it; each number is
// always followed by the next.
OrderMaker drawsRotatedByOnePlace()
{
    return [d = 0](Order &order) mutable {
        for (int place = 0; place < BallCount; ++place)
            order[static_cast<std::size_t>(place)] = (place + d) % BallCount + 1;
        ++d;
    };
}

// Draws that are fair except that every hundredth one runs through the
// numbers in order, from a random start: r+1, r+2, ..., 90, 1, ..., r. Such a
// round puts each number at each place equally often, so the first number
// and the places stay uniform; only what follows what gives it away.
OrderMaker drawsSometimesInRounds()
{
    return [engine = std::mt19937_64(20240611), d = 0](Order &order) mutable {
        if (d++ % 100 != 0) {
            fairOrder(order, engine);
            return;
        }
        const int start = std::uniform_int_distribution<int>(0, BallCount - 1)(engine);
        for (int place = 0; place < BallCount; ++place)
            order[static_cast<std::size_t>(place)] = (start + place) % BallCount + 1;
    };
}

// Device words that a KernelRandom under test is given: the same words at
// every reseed, and a count of how many were taken.
struct FakeKernel
{
    std::vector<std::uint32_t> words;
    long taken = 0;

    KernelRandom::WordSource device()
    {
        return [this](std::span<std::uint32_t> out) {
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = words.empty() ? 0 : words[i % words.size()];
            taken += static_cast<long>(out.size());
        };
    }
};

std::vector<std::uint32_t> someStateWords()
{
    std::vector<std::uint32_t> words(KernelRandom::StateWords);
    std::mt19937 wordMaker(7);
    for (std::uint32_t &word : words)
        word = static_cast<std::uint32_t>(wordMaker());
    return words;
}

// The generator's next outputs, enough to show every word of its state.
std::vector<int> fingerprint(KernelRandom &random)
{
    std::vector<int> outputs(std::mt19937::state_size);
    for (int &output : outputs)
        output = random.below(std::numeric_limits<int>::max());
    return outputs;
}

// The order of the new draw made from these state words.
std::vector<int> drawFrom(const std::vector<std::uint32_t> &words)
{
    FakeKernel kernel{words};
    KernelRandom random(kernel.device());
    DrawBasket drawBasket;
    newDraw(drawBasket, random);
    return drawBasket.order();
}

} // namespace

TEST(Fairness, firstNumberPositionsAndConsecutivePairsAreUniform)
{
    const int draws = drawCount();
    const Verdicts verdicts = judge(
        [&] { return tallyDraws(draws); },
        [](int sample, const Tally &tally, const Statistics &s) {
            print(sample, tally, s);
            const std::string prefix = "sample" + std::to_string(sample);
            ::testing::Test::RecordProperty(prefix + "_draws", tally.draws);
            ::testing::Test::RecordProperty(prefix + "_first_number_chi2", std::to_string(s.firstNumber));
            ::testing::Test::RecordProperty(prefix + "_positions_chi2", std::to_string(s.positions));
            ::testing::Test::RecordProperty(prefix + "_pairs_chi2", std::to_string(s.pairs));
        });
    for (std::size_t i = 0; i < Checks.size(); ++i)
        EXPECT_EQ(verdicts[i], Verdict::Within)
            << "the " << Checks[i].what << " are " << describe(verdicts[i])
            << " in two samples running";
}

// Faulty draws fail the checks, each on the side it is faulty: a draw too
// even falls below the lower limits, one whose order sometimes runs in
// sequence is invisible to the first number and the places and shows only
// in the pairs. A fair draw on a fixed seed passes, so the failures are the
// faults'.
TEST(Fairness, theChecksCatchDrawsTooEvenOrTooScattered)
{
    struct Case
    {
        const char *name;
        std::function<OrderMaker()> source;
        Verdicts expected; // first number, positions, pairs
    };
    constexpr Verdict In = Verdict::Within;
    constexpr Verdict Even = Verdict::TooEven;
    constexpr Verdict Scattered = Verdict::TooScattered;
    const Case cases[] = {
        {"fair", fairDraws, {In, In, In}},
        {"rotated by one place from draw to draw", drawsRotatedByOnePlace, {Even, Even, Scattered}},
        {"in sequence once in a hundred", drawsSometimesInRounds, {In, In, Scattered}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const OrderMaker makeOrder = c.source();
        const Verdicts verdicts = judge([&] { return tallyOrders(DefaultDraws, makeOrder); },
                                        [](int, const Tally &, const Statistics &) {});
        for (std::size_t i = 0; i < Checks.size(); ++i)
            EXPECT_EQ(verdicts[i], c.expected[i])
                << Checks[i].what << ": " << describe(verdicts[i]);
    }
}

TEST(Fairness, limitsAreTheTenthOfAPercentPoints)
{
    for (const Check &check : Checks) {
        SCOPED_TRACE(check.what);
        // The limits are rounded to two decimals, which moves the tail by
        // at most 0.0000018 (the lower one at 89 degrees of freedom).
        EXPECT_NEAR(lowerTail(check.lower, check.degrees), 0.001, 0.000002);
        EXPECT_NEAR(upperTail(check.upper, check.degrees), 0.001, 0.000002);
    }
}

// 90 numbers have 90! orders; for every one of them to be possible, a draw
// must rest on at least log2(90!) = 458.997 bits of randomness. A new draw
// fills the generator's whole state from the kernel.
TEST(Fairness, aNewDrawTakesTheWholeGeneratorStateFromTheKernel)
{
    FakeKernel kernel;
    KernelRandom random(kernel.device());
    DrawBasket drawBasket;
    const long before = kernel.taken;
    newDraw(drawBasket, random);
    const long taken = kernel.taken - before;

    const double bitsNeeded = std::lgamma(BallCount + 1.0) / std::log(2.0);
    EXPECT_GE(static_cast<double>(taken * 32), bitsNeeded);
    EXPECT_EQ(taken, static_cast<long>(std::mt19937::state_size));
}

// Taking the words is not enough: each must reach the generator's state.
// Changing any one of them must change what the generator gives over its
// next 624 outputs (a draw reads far fewer: see the next test).
TEST(Fairness, everyKernelWordReachesTheGeneratorState)
{
    const std::vector<std::uint32_t> words = someStateWords();
    auto fingerprintOf = [](const std::vector<std::uint32_t> &kernelWords) {
        FakeKernel kernel{kernelWords};
        KernelRandom random(kernel.device());
        return fingerprint(random);
    };
    const std::vector<int> reference = fingerprintOf(words);
    // The same words give the same outputs: the words are the generator's
    // only input, so the comparisons below mean something.
    ASSERT_EQ(fingerprintOf(words), reference);

    for (std::size_t position = 0; position < words.size(); ++position) {
        std::vector<std::uint32_t> changed = words;
        changed[position] = ~changed[position];
        EXPECT_NE(fingerprintOf(changed), reference) << "word " << position;
    }
}

// What a draw's order depends on. The generator's answer i is made of the
// top bit of word i, the other 31 bits of word i + 1 and the whole of word
// i + 397 (for i < 227). The 90 picks of a draw read answers 0 to 89, but the
// last pick chooses among one number, so answer 89 changes nothing: the
// order depends on words 0-89 and 397-485 (word 0 only through its top bit),
// and on no other. Each word is changed one bit at a time and as a whole; a
// word the order depends on changes it for some of those changes, any other
// word for none. (About once in 2.3 million draws a pick throws an answer
// away and reads one more; these words make no such draw.)
TEST(Fairness, aDrawDependsOnWords0To89And397To485)
{
    const std::vector<std::uint32_t> words = someStateWords();
    const std::vector<int> reference = drawFrom(words);
    ASSERT_EQ(drawFrom(words), reference);

    std::vector<std::uint32_t> changes;
    for (int bit = 0; bit < 32; ++bit)
        changes.push_back(std::uint32_t{1} << bit);
    changes.push_back(~std::uint32_t{0});

    for (std::size_t position = 0; position < words.size(); ++position) {
        const bool dependsOn = position <= 89 || (position >= 397 && position <= 485);
        std::vector<std::uint32_t> bitsThatCount; // the changes that change the order
        for (std::uint32_t change : changes) {
            std::vector<std::uint32_t> changed = words;
            changed[position] ^= change;
            if (drawFrom(changed) != reference)
                bitsThatCount.push_back(change);
        }
        if (dependsOn)
            EXPECT_FALSE(bitsThatCount.empty()) << "no change of word " << position << " changes the draw";
        else
            EXPECT_TRUE(bitsThatCount.empty()) << "changing word " << position << " changes the draw";
        if (position == 0) {
            // Of word 0 the generator keeps the top bit only.
            const std::vector<std::uint32_t> topBit = {std::uint32_t{1} << 31, ~std::uint32_t{0}};
            EXPECT_EQ(bitsThatCount, topBit);
        }
    }
}

// The kernel's words arrive whatever getrandom(2) does on the way: all at
// once, in short reads, after a call interrupted by a signal. When it
// refuses, the draw stops with a message that says so, rather than going on
// with words that are not random. Every call asks with no flags: blocking
// until the kernel's pool is ready, and from the same pool as /dev/urandom.
TEST(KernelWords, arriveWholeOrTheReadFailsWithAClearMessage)
{
    constexpr long All = std::numeric_limits<long>::max();
    struct Reply
    {
        long bytes; // at most what is asked; -1: fails with `error`
        int error;
    };
    struct Case
    {
        const char *name;
        std::vector<Reply> replies; // the last one repeats
        bool succeeds;
        std::size_t calls;
    };
    const Case cases[] = {
        {"one read", {{All, 0}}, true, 1},
        {"short reads", {{7, 0}, {1000, 0}, {All, 0}}, true, 3},
        {"a signal, then the words", {{-1, EINTR}, {-1, EINTR}, {All, 0}}, true, 3},
        {"a signal in the middle", {{100, 0}, {-1, EINTR}, {All, 0}}, true, 3},
        {"no getrandom in the kernel", {{-1, ENOSYS}}, false, 1},
        {"a fault after a short read", {{100, 0}, {-1, EFAULT}}, false, 2},
        {"nothing read", {{0, 0}}, false, 1},
    };
    // The bytes the kernel hands out, in order.
    auto byteAt = [](std::size_t i) { return static_cast<unsigned char>(i * 37 + 11); };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t calls = 0;
        std::size_t handedOut = 0;
        std::vector<unsigned int> flags;
        const kalvora::GetRandomCall call = [&](void *buffer, std::size_t length,
                                                unsigned int flag) -> long {
            const Reply reply = c.replies[std::min(calls, c.replies.size() - 1)];
            ++calls;
            flags.push_back(flag);
            if (reply.bytes < 0) {
                errno = reply.error;
                return -1;
            }
            const std::size_t n = std::min(length, static_cast<std::size_t>(reply.bytes));
            for (std::size_t i = 0; i < n; ++i)
                static_cast<unsigned char *>(buffer)[i] = byteAt(handedOut + i);
            handedOut += n;
            return static_cast<long>(n);
        };

        std::vector<std::uint32_t> words(KernelRandom::StateWords);
        std::string message;
        try {
            kalvora::readKernelWords(words, call);
        } catch (const std::runtime_error &error) {
            message = error.what();
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(flags, std::vector<unsigned int>(calls, 0u));
        if (c.succeeds) {
            EXPECT_EQ(message, "");
            std::vector<unsigned char> expected(words.size() * sizeof(std::uint32_t));
            for (std::size_t i = 0; i < expected.size(); ++i)
                expected[i] = byteAt(i);
            EXPECT_EQ(std::memcmp(words.data(), expected.data(), expected.size()), 0);
        } else {
            EXPECT_NE(message.find("Impossible de lire le hasard du noyau Linux (getrandom)"),
                      std::string::npos)
                << message;
        }
    }
}

// Two new draws made back to back, as fast as they can be, come from
// different kernel words and so differ (two equal orders of 90 numbers by
// chance: 1 in 90!).
TEST(Fairness, drawsMadeBackToBackDiffer)
{
    KernelRandom random;
    DrawBasket drawBasket;
    newDraw(drawBasket, random);
    for (int pair = 0; pair < 1000; ++pair) {
        const std::vector<int> previous = drawBasket.basket().numbers();
        newDraw(drawBasket, random);
        ASSERT_NE(drawBasket.basket().numbers(), previous) << "pair " << pair;
    }
}

// The three statistics over many samples, against what their limits assume:
// each statistic's mean should be close to its degrees of freedom, its
// variance close to twice that, and about one sample in a thousand below its
// lower limit and one above its upper limit. A spread too narrow is as
// suspect as one too wide.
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
        const auto below = std::count_if(v.begin(), v.end(),
                                         [&](double x) { return x < Checks[i].lower; });
        const auto above = std::count_if(v.begin(), v.end(),
                                         [&](double x) { return x > Checks[i].upper; });
        std::cout << std::fixed << std::setprecision(2) << "  " << Checks[i].what
                  << ": mean " << mean << " (expected " << Checks[i].degrees << " +- "
                  << std::sqrt(2 * Checks[i].degrees / samples) << "), variance " << variance
                  << " (expected " << 2 * Checks[i].degrees << "), " << below
                  << " below the lower limit and " << above << " above the upper (expected "
                  << samples / 1000.0 << " each)\n";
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
