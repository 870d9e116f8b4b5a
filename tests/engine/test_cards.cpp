// The numbered cards: the series code and its check character, the card
// number and its check digit, planches that keep every rule, and a series
// that is a function of its code alone.

#include "planchecheck.h"
#include <engine/series.h>
#include <engine/seriescode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

using kalvora::CardNumber;
using kalvora::CardNumberProblem;
using kalvora::parseCardNumber;
using kalvora::parseSeriesCode;
using kalvora::Series;
using kalvora::SeriesCode;
using kalvora::SeriesCodeAlphabet;
using kalvora::SeriesCodeProblem;

namespace {

// A code from fixed words (a small linear congruential walk).
SeriesCode codeFrom(std::uint32_t seed)
{
    return SeriesCode::fresh([seed](std::span<std::uint32_t> words) mutable {
        for (auto &word : words) {
            seed = seed * 1664525u + 1013904223u;
            word = seed >> 3;
        }
    });
}

SeriesCode parsed(const char *text)
{
    const auto entry = parseSeriesCode(text);
    if (!entry.valid())
        throw std::runtime_error(std::string("not a series code: ") + text);
    return *entry.code;
}

std::vector<std::string> singleChangesAndSwaps(const std::string &text, std::string_view alphabet)
{
    std::vector<std::string> variants;
    for (std::size_t at = 0; at < text.size(); ++at)
        for (char other : alphabet)
            if (other != text[at]) {
                std::string changed = text;
                changed[at] = other;
                variants.push_back(changed);
            }
    for (std::size_t at = 0; at + 1 < text.size(); ++at)
        if (text[at] != text[at + 1]) {
            std::string swapped = text;
            std::swap(swapped[at], swapped[at + 1]);
            variants.push_back(swapped);
        }
    return variants;
}

} // namespace

TEST(SeriesCode, aNewCodeTakesSevenKernelWordsAndEndsWithItsCheckCharacter)
{
    std::size_t asked = 0;
    const SeriesCode code = SeriesCode::fresh([&](std::span<std::uint32_t> words) {
        asked = words.size();
        std::uint32_t value = 0;
        for (auto &word : words)
            word = 32u * 1000u + value++; // the low 5 bits pick the character
    });
    EXPECT_EQ(asked, 7u);
    EXPECT_EQ(code.text().substr(0, 7), "2345678");
    EXPECT_EQ(code.text().size(), 8u);
    EXPECT_TRUE(parseSeriesCode(code.text()).valid());
    // The alphabet has no look-alikes.
    for (char lookAlike : {'0', 'O', '1', 'I'})
        EXPECT_EQ(SeriesCodeAlphabet.find(lookAlike), std::string_view::npos) << lookAlike;
    EXPECT_EQ(SeriesCodeAlphabet.size(), 32u);
}

// Every single mistyped character and every swap of two different
// neighbours is refused by the check character, for many codes.
TEST(SeriesCode, theCheckCharacterRefusesEverySingleErrorAndNeighbourSwap)
{
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        const std::string text = codeFrom(seed).text();
        ASSERT_TRUE(parseSeriesCode(text).valid()) << text;
        for (const std::string &variant : singleChangesAndSwaps(text, SeriesCodeAlphabet)) {
            const auto entry = parseSeriesCode(variant);
            ASSERT_FALSE(entry.valid()) << text << " typed " << variant;
            ASSERT_EQ(entry.problem, SeriesCodeProblem::CheckCharacter) << variant;
        }
    }
}

TEST(SeriesCode, typedCodesAreReadOrRefusedWithTheReason)
{
    const std::string code = codeFrom(7).text();
    std::string lower = code;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Case {
        std::string typed;
        std::optional<SeriesCodeProblem> problem;
        char bad = 0;
    };
    const Case cases[] = {
        {code, {}},
        {lower, {}},
        {" " + code.substr(0, 4) + "-" + code.substr(4) + " ", {}},
        {code.substr(0, 7), SeriesCodeProblem::Length},
        {code + "2", SeriesCodeProblem::Length},
        {"", SeriesCodeProblem::Length},
        {"O" + code.substr(1), SeriesCodeProblem::Character, 'O'},
        {code.substr(0, 3) + "1" + code.substr(4), SeriesCodeProblem::Character, '1'},
        {code.substr(0, 7) + "!", SeriesCodeProblem::Character, '!'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        const auto entry = parseSeriesCode(c.typed);
        EXPECT_EQ(entry.problem, c.problem);
        EXPECT_EQ(entry.badCharacter, c.bad);
        if (!c.problem) {
            ASSERT_TRUE(entry.valid());
            EXPECT_EQ(entry.code->text(), code);
        }
    }
}

// Card numbers 1 to 20,000: each reads back as itself, and each single
// mistyped digit and each swap of two different neighbouring digits is
// refused by the check digit, never read as another card.
TEST(CardNumber, theCheckDigitRefusesEverySingleErrorAndNeighbourSwap)
{
    EXPECT_EQ(CardNumber(1).text().size(), 2u);
    for (int place = 1; place <= 20000; ++place) {
        const std::string text = CardNumber(place).text();
        const auto entry = parseCardNumber(text, 1'000'000);
        ASSERT_TRUE(entry.valid()) << text;
        ASSERT_EQ(entry.number->place(), place);
        for (const std::string &variant : singleChangesAndSwaps(text, "0123456789")) {
            const auto typed = parseCardNumber(variant, 1'000'000);
            ASSERT_FALSE(typed.valid()) << text << " typed " << variant << " read as card " << typed.number->place();
            ASSERT_EQ(typed.problem, CardNumberProblem::CheckDigit) << variant;
        }
    }
}

TEST(CardNumber, typedNumbersAreReadOrRefusedWithTheReason)
{
    struct Case {
        std::string typed;
        int lastPlace;
        int place; // 0: refused
        std::optional<CardNumberProblem> problem;
    };
    const std::string card34 = CardNumber(34).text();
    const Case cases[] = {
        {card34, 6000, 34, {}},
        {" " + card34 + " ", 6000, 34, {}},
        {"0" + card34, 6000, 34, {}},
        {card34, 33, 0, CardNumberProblem::OutOfSeries},
        {CardNumber(6000).text(), 6000, 6000, {}},
        {CardNumber(6001).text(), 6000, 0, CardNumberProblem::OutOfSeries},
        {"0", 6000, 0, CardNumberProblem::OutOfSeries},
        {"00", 6000, 0, CardNumberProblem::OutOfSeries},
        {"", 6000, 0, CardNumberProblem::NotDigits},
        {"*" + card34, 6000, 0, CardNumberProblem::NotDigits},
        {card34 + "a", 6000, 0, CardNumberProblem::NotDigits},
        {"3 4", 6000, 0, CardNumberProblem::NotDigits},
        {"12345678901234567890" + std::to_string(kalvora::dammCheckDigit("12345678901234567890")), 6000, 0,
            CardNumberProblem::OutOfSeries},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        const auto entry = parseCardNumber(c.typed, c.lastPlace);
        EXPECT_EQ(entry.problem, c.problem);
        EXPECT_EQ(entry.valid() ? entry.number->place() : 0, c.place);
    }
    // Places count planche by planche.
    EXPECT_EQ(CardNumber(1).planche(), 1);
    EXPECT_EQ(CardNumber(6).onPlanche(), 5);
    EXPECT_EQ(CardNumber(7).planche(), 2);
    EXPECT_EQ(CardNumber(7).onPlanche(), 0);
}

// 100,000 planches, 1000 from each of 100 series: each keeps every rule,
// and no card of a series is another's (the same 15 numbers).
TEST(Planche, aHundredThousandPlanchesKeepEveryRuleAndNoSeriesRepeatsACard)
{
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        Series series(codeFrom(seed));
        std::set<std::array<int, kalvora::CardSize>> cards;
        for (int p = 1; p <= kalvora::SeriesMaxPlanches; ++p) {
            const auto &planche = series.planche(p);
            const std::string fault = kalvora::test::plancheFault(planche);
            ASSERT_EQ(fault, "") << series.code().text() << " planche " << p;
            for (const auto &card : planche)
                ASSERT_TRUE(cards.insert(card.numbers()).second)
                    << series.code().text() << " planche " << p << " repeats a card";
        }
    }
}

// A planche that would repeat a card already dealt is drawn again.
TEST(Series, aPlancheRepeatingACardIsDrawnAgain)
{
    Series reference(codeFrom(1));
    const auto first = reference.planche(1);
    const auto second = reference.planche(2);
    std::vector<std::pair<int, int>> asked;
    Series series(codeFrom(1), [&](int planche, int attempt) {
        asked.emplace_back(planche, attempt);
        return planche == 2 && attempt < 2 ? first : (planche == 1 ? first : second);
    });
    EXPECT_EQ(series.planche(2), second);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_THROW(series.planche(0), std::out_of_range);
    EXPECT_THROW(series.planche(kalvora::SeriesMaxPlanches + 1), std::out_of_range);
}

// The same code gives the same cards, here and on any machine: the first
// card of a fixed code is pinned. Another code gives other cards.
TEST(Series, aCodeAlwaysGivesTheSameCardsAndAnotherCodeOthers)
{
    const SeriesCode code = parsed("JXDZAWRK");
    const auto lines = kalvora::seriesCardLines(code, CardNumber(1));
    using Lines = std::array<kalvora::Card::Line, kalvora::CardLines>;
    const Lines pinned = {{{13, 27, 50, 60, 81}, {6, 17, 34, 45, 55}, {9, 37, 64, 71, 82}}};
    EXPECT_EQ(lines, pinned) << code.text();

    Series again(code);
    Series other(codeFrom(43));
    int sameAsOther = 0;
    Series first(code);
    for (int place = 1; place <= 600; ++place) {
        ASSERT_EQ(first.card(CardNumber(place)), again.card(CardNumber(place))) << place;
        sameAsOther += first.card(CardNumber(place)) == other.card(CardNumber(place));
    }
    EXPECT_EQ(sameAsOther, 0);
    EXPECT_EQ(kalvora::seriesCardLines(code, CardNumber(600)), first.card(CardNumber(600)).lines());
    EXPECT_THROW(kalvora::seriesCardLines(code, CardNumber(kalvora::SeriesMaxCards + 1)), std::out_of_range);
}
