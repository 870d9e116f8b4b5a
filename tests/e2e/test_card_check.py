"""A claimed card checked in front of the room. During an automatic draw V
opens "Vérifier un carton", which stops the draw as the pause picture does;
the operator types one number already drawn and one not drawn yet; the board
frames the first in solid green and the second in dashed red over their own
colours, and the verdict is in the panel for a screen reader and announced
to it. Escape closes the check and the frames go."""

from kalvora import CARD_FIELD, DRAWN, LATEST
from screen import hex_colour, near


def corner(shot, place):
    """The colour (screen coordinates) just inside a cell's top-left corner,
    where both frames start."""
    return shot.pixel(place.x + 1, place.y + 1)


def test_a_claimed_card_is_checked_on_the_board(kalvora):
    kalvora.use_sound_if_present()
    kalvora.close_options()
    kalvora.key("Next")
    # At least one number out, then V.
    kalvora.wait_until(lambda: kalvora.board(skip_panels=True).latest, 60, "a first number drawn")
    kalvora.key("v")
    field = kalvora.find("text", CARD_FIELD)
    kalvora.wait_until(lambda: kalvora.expect(kalvora.showing(field), "the card field is not shown"), 20,
                       "V: the card check open")
    # The automatic draw stops as after the pause picture: a turn under way
    # still lands, then no other starts.
    kalvora.wait_until(kalvora.expect_ball_panel_hidden, 60, "the ball panel hidden after its display seconds")
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled", pause="dimmed"), 20,
                       "the draw paused: play enabled, pause dimmed")
    board = kalvora.board()
    drawn, latest = board.heard_as(DRAWN) + board.heard_as(LATEST), board.latest
    missing = next(n for n in range(90, 0, -1) if n not in drawn)
    checked = drawn[0]

    kalvora.click(field)
    kalvora.type(f"{missing}, {checked}")

    on_card = "est sur le carton" if latest == checked else "n'est pas sur le carton"
    verdict = (f"1 numéro sur 2 est sorti\nManquent : {missing}\n"
               f"Le dernier numéro, {latest}, {on_card}")

    def verdict_read():
        kalvora.has("label", verdict)
        said = verdict.replace("\n", ". ")
        assert said in kalvora.announced(), f"the window announced {kalvora.announced()}"
        return True

    kalvora.wait_until(verdict_read, 20, "the verdict in the panel and announced")

    def framed():
        places, shot = kalvora.cell_places(), kalvora.shot()
        seen = {n: corner(shot, places[n]) for n in (checked, missing)}
        assert near(seen[checked], kalvora.colours.CheckDrawn, 8), \
            f"the drawn {checked} is framed {hex_colour(seen[checked])}, not green"
        assert near(seen[missing], kalvora.colours.CheckMissing, 8), \
            f"the missing {missing} is framed {hex_colour(seen[missing])}, not red"
        return True

    kalvora.wait_until(framed, 20, "both numbers framed on the board")

    kalvora.key("Escape")
    kalvora.wait_until(lambda: kalvora.expect(not kalvora.showing(field), "the card field still shown"), 20,
                       "Escape: the card check closed")
    kalvora.wait_until(lambda: kalvora.expect_board(blue=[n for n in drawn if n != latest], gold=[latest]), 20,
                       "the frames gone, the board as before")
    kalvora.close()
