"""A claim checked in front of the room during a partie, on a desktop of two
monitors (a 1920 x 1080 laptop and a projector to its right, as in
test_hall_screen), from the real keyboard. From the cage 3, 13, 24, 35, 46
called: V and the claimed line read "QUINE !" on both screens; a line one
number short, two numbers in one column and a line of two numbers are
refused or judged with their reason; G confirms the winner and both screens
go on to the double quine. Then a planche printed with kalvora90-cartons,
its code typed in the partie band, card 3's first line called from the
cage: "*" and card 3's number read "QUINE !" on both screens, and the
hall's screen draws the card."""

import re
import subprocess
from pathlib import Path

import pytest

import desktop
from screen import Rect, ocr
from test_hall_screen import LAPTOP, PROJECTOR, choose_the_cage, show_the_hall

CARD_FIELD = "Numéros du carton"
SERIES_FIELD = "Code de la série"
QUINE_LOT = "Lot de la quine"


# The two monitors' desktop stands in for conftest's one-screen desk.
from twomonitors import two_monitor_desk  # noqa: E402,F401


def read(kalvora, rect, shrink="50%"):
    """What tesseract reads of a part of the screen, shrunk as the back of
    the hall sees it."""
    return ocr(kalvora.screen.shot().crop(rect), kalvora.folder,
               ["-resize", shrink, "-colorspace", "gray", "-resize", "300%"], ["-l", "fra", "--psm", "6"])


def start_with_the_hall(desk, launch):
    desk.set_monitors(desktop.LAPTOP_AND_PROJECTOR)
    kalvora = launch()
    kalvora.use_sound_if_present()
    show_the_hall(kalvora)
    return kalvora


def open_partie_band(kalvora):
    kalvora.key("p")
    kalvora.wait_until(lambda: kalvora.expect(kalvora.focused(kalvora.find("text", QUINE_LOT)),
                                              "the quine's lot has not the focus"), 20, "P: the partie band open")


def call_from_the_cage(kalvora, balls):
    choose_the_cage(kalvora)
    for ball in balls:
        kalvora.key(*str(ball), "Return")
        kalvora.wait_until(lambda: kalvora.expect(kalvora.board(skip_panels=True).latest == ball,
                                                  f"{ball} not the latest out"), 20, f"{ball} called from the cage")


def claim(kalvora, entry):
    """V, the entry typed over the field's, Enter."""
    field = kalvora.find("text", CARD_FIELD)
    if not kalvora.showing(field):
        kalvora.key("v")
    kalvora.wait_until(lambda: kalvora.expect(kalvora.focused(field), "the card field has not the focus"), 20,
                       "V: the card check open")
    kalvora.key("Home", "shift+End", "BackSpace")
    kalvora.type(entry)
    kalvora.key("Return")


def shown_named(kalvora, name, on):
    """Where the object of that accessible name is shown on one screen."""
    import pyatspi

    nodes = pyatspi.utils.findAllDescendants(kalvora.app, lambda n: n.name == name)
    places = [kalvora.rect(node) for node in nodes if kalvora.showing(node)]
    places = [place for place in places if on.contains(*place.centre)]
    assert places, f'nothing named "{name}" is shown at {on}'
    return places[0]


def both_read(kalvora, headline, operator_name=None, hall_name="Verdict", negate=False):
    """The operator's window (at its design size, as the operator sees it)
    and the hall's screen (shrunk to half, as the back of the hall sees it)
    both read the headline where they show it."""
    def reading():
        options = ["-colorspace", "gray"] + (["-negate"] if negate else [])
        for where, name, on, shrink in (("the operator's window", operator_name or headline, LAPTOP, "100%"),
                                        ("the hall's screen", hall_name, PROJECTOR, "50%")):
            place = shown_named(kalvora, name, on)
            text = ocr(kalvora.screen.shot().crop(place), kalvora.folder, ["-resize", shrink, *options,
                                                                           "-resize", "300%"],
                       ["-l", "fra", "--psm", "6"])
            assert headline.lower() in text.lower(), f'{where} reads "{text}" at {place}, not "{headline}"'
        return True

    return reading


def said(kalvora, text):
    return any(text in told for told in kalvora.announced())


def test_a_claim_is_judged_by_its_lines_and_the_winner_confirmed(desk, launch):
    kalvora = start_with_the_hall(desk, launch)
    open_partie_band(kalvora)
    kalvora.type("Un jambon")
    kalvora.key("Return")
    call_from_the_cage(kalvora, [3, 13, 24, 35, 46])

    claim(kalvora, "3 13 24 35 46")
    kalvora.wait_until(both_read(kalvora, "QUINE !"), 30, "the quine: QUINE ! on both screens")
    assert said(kalvora, "QUINE !"), f"a screen reader was told {kalvora.announced()}"
    kalvora.screen.shot().save(Path(kalvora.folder) / "quine.png")

    claim(kalvora, "3 13 24 35 47")
    kalvora.wait_until(both_read(kalvora, "PAS ENCORE"), 30, "one short: PAS ENCORE on both screens")
    kalvora.wait_until(both_read(kalvora, "manque 47", "ligne 1 : manque 47", "Derniers numéros"), 30,
                       "one short: 47 missing on both screens")
    claim(kalvora, "3 5 13 24 35")
    kalvora.wait_until(lambda: kalvora.has("label", "Ligne 1 : 3 et 5 sont dans la même colonne."), 20,
                       "two in one column: refused, naming 3 and 5")
    claim(kalvora, "3 13 / 24 35 46")
    kalvora.wait_until(lambda: kalvora.has("label", "La ligne 1 a 2 numéros : une ligne a 5 numéros."), 20,
                       "a line of two numbers: refused")

    claim(kalvora, "3 13 24 35 46")
    kalvora.wait_until(both_read(kalvora, "QUINE !"), 30, "the quine again")
    kalvora.key("g")
    won = "Quine gagnée ! On joue la double quine"
    kalvora.wait_until(both_read(kalvora, "double quine", won, "Partie", negate=True), 30,
                       "G: both screens on the double quine")
    assert said(kalvora, "Quine gagnée ! On joue la double quine"), f"told {kalvora.announced()}"
    field = kalvora.find("text", CARD_FIELD)
    assert not kalvora.showing(field), "the card check is still open"
    kalvora.screen.shot().save(Path(kalvora.folder) / "won.png")
    kalvora.close()


def printed_card(program, folder, place):
    """A planche printed from the command line: the series' code and the
    three lines of card `place` as the PDF's text layer has them."""
    printer = Path(program).parent / "kalvora90-cartons"
    pdf = Path(folder) / "planche.pdf"
    code = subprocess.run([str(printer), "--planches", "1", str(Path(folder) / "new.pdf")], capture_output=True,
                          text=True, check=True, timeout=120).stdout.split()[0]
    subprocess.run([str(printer), "--serie", code, "--planches", "1", str(pdf)], check=True, timeout=120,
                   capture_output=True)
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
    lines = text.splitlines()
    heading = next(i for i, line in enumerate(lines) if re.search(rf"Carton n° {place}\b", line))
    card = [line for line in lines[heading + 1:] if line.strip()][:3]
    return code, [[int(n) for n in line.split()] for line in card]


def test_a_card_is_checked_by_its_number(desk, launch, program):
    kalvora = start_with_the_hall(desk, launch)
    # Card 3 of the series is number 37: its place and its check digit.
    code, card = printed_card(program, kalvora.folder, 37)
    assert [len(line) for line in card] == [5, 5, 5], f"card 37 reads {card}"
    line = card[0]

    open_partie_band(kalvora)
    kalvora.key("Tab", "Tab", "Tab", "Tab")
    kalvora.wait_until(lambda: kalvora.expect(kalvora.focused(kalvora.find("text", SERIES_FIELD)),
                                              "the series code's field has not the focus"), 20, "Tab to the code")
    kalvora.type(code)
    kalvora.key("Return")
    kalvora.wait_until(lambda: kalvora.expect(not kalvora.showing(kalvora.find("text", SERIES_FIELD)),
                                              "the partie band still open"), 20, "Enter: the partie applied")
    call_from_the_cage(kalvora, line)

    claim(kalvora, "*37")
    kalvora.wait_until(both_read(kalvora, "QUINE !"), 30, "card 37: QUINE ! on both screens")

    def card_drawn_in_the_hall():
        import pyatspi

        cards = pyatspi.utils.findAllDescendants(kalvora.app, lambda n: n.name == "Carton vérifié")
        shown = [node for node in cards if kalvora.showing(node)]
        hall = [node for node in shown if PROJECTOR.contains(*kalvora.rect(node).centre)]
        assert hall, "no card drawn on the hall's screen"
        place = kalvora.rect(hall[0])
        # The lines not called, black on white, read by OCR; the first line's
        # numbers are drawn white on blue, which tesseract misreads among the
        # blank cells: they are read as a screen reader has them.
        shot = kalvora.screen.shot().crop(place)
        text = " ".join(ocr(shot, kalvora.folder, ["-resize", "50%", "-colorspace", "gray", *more, "-resize", "300%"],
                            ["--psm", page]) for more in ([], ["-threshold", "50%"]) for page in ("6", "11"))
        read_numbers = [int(n) for n in re.findall(r"\d+", text)]
        unread = [n for n in card[1] + card[2] if n not in read_numbers]
        assert not unread, f'the hall\'s card reads "{text}", without {unread}'
        told = hall[0].description
        assert told == " / ".join(" ".join(str(n) for n in line) for line in card), f"the hall's card is {told}"
        return True

    kalvora.wait_until(card_drawn_in_the_hall, 30, "the card drawn on the hall's screen")
    kalvora.screen.shot().save(Path(kalvora.folder) / "card.png")

    claim(kalvora, "*1235")
    kalvora.wait_until(lambda: kalvora.has("label", "Carton 1235 inconnu : vérifiez le numéro"), 20,
                       "a number that fails its check digit: refused")
    kalvora.close()
