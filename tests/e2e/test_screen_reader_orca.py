"""What a blind caller hears: Kalvora 90 beside Debian's own screen reader.
Orca runs as on a desktop, speaking through speech-dispatcher and espeak-ng
(on a null output), and writes each utterance to its debug file. The
operator picks "Tirage manuel", closes the options and plays two reveals,
each a click on the play picture.

Checked: the window is a frame named by its title; each number that lands
is spoken once, in one notification naming it; nothing is announced while
the ball turns."""

import re

from kalvora import NUMBER_DRAWN, PLAY, TITLE


def test_orca_speaks_each_number_once_when_it_lands(orca, kalvora):
    assert (kalvora.window.getRoleName(), kalvora.window.name) == ("frame", TITLE)
    kalvora.choose_manual_draw()
    kalvora.use_sound_if_present()
    kalvora.close_options()

    heard = []
    for _ in range(2):
        heard.append(reveal(kalvora, orca))
    report = "\n".join(f"{number}: {said}" for number, said in heard)
    for number, said in heard:
        notifications = [u for u in said if u.startswith("notification")]
        # One notification, naming the number, nothing announced while the
        # ball turned (it would be another notification before it).
        assert notifications == [f"notification Numéro {number}."], report
        assert [u for u in said if mentions(u, number)] == notifications, report
    kalvora.close()


def reveal(kalvora, orca):
    """Clicks play once it is enabled; returns the number that landed and
    what Orca said from the click until play is enabled again."""
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled"), 60, "the play picture enabled")
    before = kalvora.ball_name()
    start = len(orca.utterances())
    kalvora.click(kalvora.button(PLAY))

    def landed():
        name = kalvora.ball_name()
        assert name != before and name.startswith(NUMBER_DRAWN.format("")), f'the ball is named "{name}"'
        return int(name.removeprefix(NUMBER_DRAWN.format("")))

    number = kalvora.wait_until(landed, 60, "a number landed on the ball")

    def spoken():
        notifications = [u for u in orca.utterances()[start:] if u.startswith("notification")]
        assert any(mentions(u, number) for u in notifications), f"Orca's notifications: {notifications}"

    kalvora.wait_until(spoken, 30, f"Orca speaking {number}")
    # The number's display to its end: play enabled again.
    kalvora.wait_until(lambda: kalvora.expect_pictures(play="enabled"), 60, "the play picture enabled again")
    return number, orca.utterances()[start:]


def mentions(utterance, number):
    return re.search(rf"(?<!\d){number}(?!\d)", utterance) is not None
