#pragma once

// The game being played over the draw: an evening is a run of parties, each
// played first for a quine (one line of a card complete), then, with the
// same numbers, for a double quine (two lines of one card), then for a
// carton plein (all three lines, its 15 numbers). Each phase has its lot,
// the operator's free text. Nothing of it is saved: it lives as long as the
// window.

#include "random.h"

#include <array>
#include <cstddef>
#include <string>

namespace kalvora {

struct PhaseVerdict;

// The phases of one partie, in the order they are played.
enum class Phase { Quine, DoubleQuine, CartonPlein };
constexpr int PhaseCount = 3;

// How many complete lines of one card win the phase: 1, 2 or 3.
int linesToWin(Phase phase);

// One partie as the operator applies it: its number, the phase being played,
// and the lots, one per phase, as the operator typed them (empty: none).
struct Partie
{
    int number = 1;
    Phase phase = Phase::Quine;
    // The carton plein was won: the partie has ended, nothing is played
    // until the next one is applied.
    bool over = false;
    std::array<std::string, PhaseCount> lots{};

    const std::string &lot(Phase of) const { return lots[static_cast<std::size_t>(of)]; }
    // The lot of the phase being played.
    const std::string &lot() const { return lot(phase); }

    bool operator==(const Partie &) const = default;
};

// What the confirmation of a winner did.
struct WinnerConfirmed
{
    bool confirmed = false;   // false: the verdict won nothing now, and nothing changed
    Phase won = Phase::Quine; // the phase that was won
    int partie = 0;           // the number of the partie it was won in
    bool partieOver = false;  // it was the carton plein: the partie has ended
};

// The parties of the evening. Until the operator first applies one, no
// partie is played (applied() is false) and the window shows none of it.
class Evening
{
public:
    bool applied() const { return m_applied; }
    // The partie being played (or the one that has just ended); before the
    // first one is applied, partie 1 at its quine, with no lots.
    const Partie &partie() const { return m_partie; }
    // What the partie's band opens with: the partie being played as it
    // stands, or, once it has ended, the next one: its number the ended
    // one's plus one, at its quine, with no lots (each partie has its own).
    Partie proposal() const;
    // The operator's partie applied as typed, and played from the phase it
    // names: a number below 1 is taken as 1, and it is never over.
    void apply(const Partie &partie);
    // A winner confirmed on the verdict shown: only a winning verdict for
    // the phase being played, in a partie applied and not over, moves the
    // partie on: quine, double quine, carton plein, then the partie's end.
    // Anything else confirms nothing and changes nothing.
    WinnerConfirmed confirmWinner(const PhaseVerdict &verdict);

private:
    bool m_applied = false;
    Partie m_partie;
};

// One winner drawn by lot among `claimants` players who claimed the same
// phase at once, numbered 1 to `claimants`: the source is reseeded (from the
// kernel's randomness, in the program), so that the lot owes nothing to the
// draw's order, then asked for one uniform choice. Returns a number from 1
// to `claimants`, every one equally likely; 0, with the source untouched,
// when there is no claimant. Throws whatever the source's reseed throws.
int drawLot(int claimants, RandomSource &random);

} // namespace kalvora
