#pragma once

#include "random.h"

#include <functional>
#include <utility>

namespace kalvora::test {

// A source whose choices follow a rule of (pass, n), where pass counts the
// choices made since the last reseed. It counts its reseeds, so a test can
// tell one new draw's reseed from another's.
class ScriptedRandom final : public RandomSource
{
public:
    using Rule = std::function<int(int pass, int n)>;

    explicit ScriptedRandom(Rule rule = [](int, int) { return 0; })
        : m_rule(std::move(rule))
    {
    }

    void reseed() override
    {
        ++m_reseeds;
        m_pass = 0;
    }
    int below(int n) override { return m_rule(m_pass++, n); }

    int reseeds() const { return m_reseeds; }

private:
    Rule m_rule;
    int m_pass = 0;
    int m_reseeds = 0;
};

} // namespace kalvora::test
