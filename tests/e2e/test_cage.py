"""A draw from the hall's own cage ("Tirage au boulier"), driven over the
accessibility tree and the real keyboard. The operator chooses the mode and
closes the options, then types each ball the hall has drawn and presses
Enter: 34 lands at once (the board, the count, the ball and a screen reader
all say so); 34 again and 91 are refused with nothing changed; 7 lands and
the last numbers read 7 before 34; Ctrl+Z takes 7 back and 34 is the latest
again."""

import re

from screen import ocr

CAGE = "Tirage au boulier"
LAST_NUMBERS = "Derniers numéros"
ALREADY_OUT = "\u00ab\u00a034\u00a0\u00bb est déjà sorti."
NOT_A_NUMBER = "\u00ab\u00a091\u00a0\u00bb n'est pas un numéro de 1 à 90."


def last_numbers(kalvora):
    """The last numbers, newest first, as a screen reader reads them (the
    description of the label named "Derniers numéros"), which must be the
    numbers the screen shows there (OCR)."""
    label = kalvora.find("label", LAST_NUMBERS)
    told = label.description
    read = ocr(kalvora.shot().crop(kalvora.rect(label)), kalvora.folder,
               ["-colorspace", "gray", "-negate", "-resize", "300%"], ["-l", "fra", "--psm", "7"])
    shown = ", ".join(re.findall(r"\d+", read))
    assert shown == told, f'the last numbers read "{read}" on the screen, "{told}" to a screen reader'
    return told


def test_balls_typed_from_the_cage_land_are_refused_and_taken_back(kalvora):
    kalvora.use_sound_if_present()
    radio = kalvora.find("radio button", CAGE)
    kalvora.click(radio)
    kalvora.wait_until(lambda: kalvora.expect(kalvora.checked(radio), "the cage not chosen"), 20,
                       "Tirage au boulier chosen")
    kalvora.close_options()

    def landed(blue, latest, left, last):
        def check():
            kalvora.expect_board(blue=blue, gold=[latest], skip_panels=True)
            kalvora.expect_status(f"Reste dans le panier {left} numéros")
            shown = last_numbers(kalvora)
            assert shown == last, f'the last numbers read "{shown}", not "{last}"'
            return True
        return check

    kalvora.key("3", "4", "Return")
    kalvora.wait_until(landed([], 34, 89, "34"), 20, "34 landed")
    kalvora.wait_until(lambda: kalvora.expect(kalvora.ball_number() == 34, "34 not on the ball"), 20,
                       "34 on the ball, standing still")
    assert "Numéro 34" in kalvora.announced(), f"a screen reader was told {kalvora.announced()}"

    # Refused: the answer in the band and to a screen reader; nothing moves.
    for typed, answer in ((["3", "4"], ALREADY_OUT), (["9", "1"], NOT_A_NUMBER)):
        kalvora.key(*typed, "Return")
        kalvora.wait_until(lambda: kalvora.expect(answer in kalvora.announced(),
                                                  f"a screen reader was told {kalvora.announced()}"), 20,
                           f'"{answer}" said')
        kalvora.has("label", answer)
        landed([], 34, 89, "34")()

    kalvora.key("7", "Return")
    kalvora.wait_until(landed([34], 7, 88, "7, 34"), 20, "7 landed after 34")

    kalvora.key("ctrl+z")
    kalvora.wait_until(landed([], 34, 89, "34"), 20, "Ctrl+Z: 7 taken back, 34 the latest")
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 20, "the ball panel hidden after Ctrl+Z")
    assert "Numéro 7 retiré" in kalvora.announced(), f"a screen reader was told {kalvora.announced()}"
    kalvora.close()
