"""The Debian package. Built with cpack from the build folder of the program
under test and unpacked into a scratch root (nothing is installed on the
machine): what it holds and what it depends on (the game's link in
/usr/games, its sounds, manual page, changelog, copyright file, desktop entry
and AppStream metadata). Then the unpacked program, started through its
/usr/games link on the X server, plays one reveal: it must find its sounds
beside its real file, so no error box comes up. The same reveal with the
program copied away from its sounds must bring the error box, which shows
that the check can see one."""

import os
import re
import shutil
import subprocess
import zlib
from pathlib import Path

import pytest

import desktop
from kalvora import ERROR_BOX, PLAY, status_left

TOOLS = {"cpack": "cmake", "dpkg-deb": "dpkg", "desktop-file-validate": "desktop-file-utils",
         "appstreamcli": "appstream", "man": "man-db"}
DEPENDS = ["libqt6widgets6", "libqt6multimedia6", "libqt6svg6", "libmpg123-0", "libc6", "fonts-liberation"]
APP_ID = "org.kalvora.kalvora90"
CARTONS_APP_ID = "org.kalvora.kalvora90.cartons"


class Package:
    def __init__(self, build, work):
        for tool, package in TOOLS.items():
            if shutil.which(tool) is None:
                pytest.fail(f"{tool} is missing (Debian package {package}; bash scripts/deps.sh installs it)",
                            pytrace=False)
        cache = build / "CMakeCache.txt"
        if not cache.is_file():
            pytest.fail(f"{build} is not a build folder", pytrace=False)
        self.cache = dict(re.findall(r"^(\w+):\w+=(.*)$", cache.read_text(), re.M))
        built = subprocess.run(["cpack", "-G", "DEB", "-B", str(work / "out")], cwd=build,
                               capture_output=True, text=True)
        assert built.returncode == 0, f"cpack failed:\n{built.stdout}{built.stderr}"
        debs = list((work / "out").glob("kalvora90_*.deb"))
        assert len(debs) == 1, f"expected one kalvora90_*.deb, found {debs}"
        self.deb = debs[0]
        self.root = work / "root"
        subprocess.run(["dpkg-deb", "-x", str(self.deb), str(self.root)], check=True)
        self.program_dir = self.cache.get("KALVORA_PROGRAM_DIR")
        assert self.program_dir, "no KALVORA_PROGRAM_DIR in the build's CMakeCache.txt"
        self.real = self.root / "usr" / self.program_dir / "kalvora90"
        self.launcher = self.root / "usr" / "games" / "kalvora90"
        self.desktop_entry = self.root / "usr/share/applications" / f"{APP_ID}.desktop"

    def field(self, name):
        return desktop.run(["dpkg-deb", "-f", str(self.deb), name]).strip()


@pytest.fixture(scope="module")
def package(program, work):
    desktop.log(f"cpack in {program.parent.parent}")
    return Package(program.parent.parent, work)


def test_the_package_is_the_game_with_its_dependencies(package):
    assert package.field("Package") == "kalvora90"
    assert package.field("Section") == "games"
    depends = package.field("Depends")
    names = {re.split(r"[\s(]", alternative.strip())[0] for alternative in re.split(r"[,|]", depends)}
    assert not [n for n in DEPENDS if n not in names], f"Depends lacks some of {DEPENDS}: {depends}"


def test_the_program_lies_with_its_90_sounds_behind_a_relative_games_link(package):
    assert package.real.is_file() and os.access(package.real, os.X_OK), \
        f"no program at /usr/{package.program_dir}/kalvora90"
    sounds = package.real.parent / "numeros"
    missing = [n for n in range(1, 91) if not (sounds / f"{n}.mp3").is_file()
               or (sounds / f"{n}.mp3").stat().st_size == 0]
    assert not missing, f"missing or empty in /usr/{package.program_dir}/numeros/: {missing}"
    files = [f for f in sounds.rglob("*") if f.is_file()]
    assert len(files) == 90, f"numeros/ holds {len(files)} files, not 90"

    assert package.cache.get("KALVORA_LAUNCHER_DIR") == "games", "the program is not started from /usr/games"
    assert package.launcher.is_symlink(), "/usr/games/kalvora90 is not a link"
    assert package.launcher.resolve() == package.real.resolve(), \
        f"/usr/games/kalvora90 points to {os.readlink(package.launcher)}"
    assert not os.readlink(package.launcher).startswith("/"), \
        "/usr/games/kalvora90 is an absolute link: it would leave the scratch root"


def test_the_menu_entry_starts_the_games_link_with_its_icon(package):
    entry = package.desktop_entry
    assert entry.is_file(), "no desktop entry"
    checked = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True, text=True)
    assert checked.returncode == 0 and not checked.stdout.strip(), f"the desktop entry is not valid: {checked.stdout}"
    lines = entry.read_text().splitlines()
    for line in ["Name=Kalvora 90", "Exec=kalvora90", "Icon=kalvora90", "Categories=Game;BoardGame;"]:
        assert line in lines, f"the desktop entry lacks '{line}'"
    assert [line for line in lines if re.match(r"Comment=.", line)], "the desktop entry has no comment"
    # The menu runs the command from the PATH, where Debian puts /usr/games.
    found = shutil.which("kalvora90", path=f"{package.root}/usr/games:/usr/bin:/bin")
    assert found == str(package.launcher), f"the desktop entry's command is {found}, not the /usr/games link"
    icon = package.root / "usr/share/icons/hicolor/scalable/apps/kalvora90.svg"
    assert icon.is_file() and "<svg" in icon.read_text(), f"no SVG icon at {icon}"


def test_the_card_printer_has_its_program_menu_entry_and_manual_page(package):
    printer = package.root / "usr/games/kalvora90-cartons"
    assert printer.is_file() and os.access(printer, os.X_OK), "no /usr/games/kalvora90-cartons"
    entry = package.root / "usr/share/applications" / f"{CARTONS_APP_ID}.desktop"
    assert entry.is_file(), "no desktop entry for the card printer"
    checked = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True, text=True)
    assert checked.returncode == 0 and not checked.stdout.strip(), f"the printer's entry is not valid: {checked.stdout}"
    lines = entry.read_text().splitlines()
    for line in ["Name=Kalvora 90 — Cartons", "Exec=kalvora90-cartons", "Icon=kalvora90"]:
        assert line in lines, f"the printer's desktop entry lacks '{line}'"
    found = shutil.which("kalvora90-cartons", path=f"{package.root}/usr/games:/usr/bin:/bin")
    assert found == str(printer), f"the printer's command is {found}"
    metainfo = (package.root / "usr/share/metainfo" / f"{APP_ID}.metainfo.xml").read_text()
    assert f'<launchable type="desktop-id">{CARTONS_APP_ID}.desktop</launchable>' in metainfo, \
        "the AppStream metadata does not launch the printer's entry"
    assert "<binary>kalvora90-cartons</binary>" in metainfo, "the AppStream metadata does not provide the printer"
    page = package.root / "usr/share/man/man6/kalvora90-cartons.6.gz"
    rendered = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-"],
                              input=zlib.decompress(page.read_bytes(), 31), capture_output=True,
                              env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200"))
    assert rendered.returncode == 0 and not rendered.stderr, f"the printer's manual page: {rendered.stderr.decode()}"
    for words in ["--serie", "--planches", "--titre", "FICHIER.pdf", "A4"]:
        assert words in rendered.stdout.decode(), f'the printer\'s manual page does not mention "{words}"'


def test_the_appstream_metadata_is_valid_and_launches_the_menu_entry(package):
    metainfo = package.root / "usr/share/metainfo" / f"{APP_ID}.metainfo.xml"
    assert metainfo.is_file(), "no AppStream metadata"
    checked = subprocess.run(["appstreamcli", "validate", "--no-net", "--strict", str(metainfo)],
                             capture_output=True, text=True)
    assert checked.returncode == 0, f"the AppStream metadata is not valid:\n{checked.stdout}{checked.stderr}"
    assert f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>' in metainfo.read_text(), \
        "the AppStream metadata does not launch the desktop entry"


@pytest.mark.parametrize("path", ["usr/share/doc/kalvora90/changelog.gz", "usr/share/man/man6/kalvora90.6.gz",
                                  "usr/share/man/man6/kalvora90-cartons.6.gz"])
def test_compressed_without_name_and_time_stamp(package, path):
    """gzip -n: no file name and no time stamp in the header (flags byte 3
    without FNAME, bytes 4-7 zero), so a rebuild gives the same bytes."""
    data = (package.root / path).read_bytes()
    assert data[:2] == b"\x1f\x8b" and data[3:8] == bytes(5), f"/{path} has a name or a time stamp in its header"
    zlib.decompress(data, 31)  # whole and readable


def test_the_changelog_and_the_copyright_file(package):
    doc = package.root / "usr/share/doc/kalvora90"
    top = zlib.decompress((doc / "changelog.gz").read_bytes(), 31).decode().splitlines()[0]
    assert top.startswith(f"kalvora90 ({package.field('Version')}) "), \
        f"the changelog's latest entry is not the package's version: {top}"
    copyright_lines = (doc / "copyright").read_text().splitlines()
    assert copyright_lines[0] == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", \
        "the copyright file is not machine-readable"
    assert "License: GPL-3+" in copyright_lines, "the copyright file declares no GPL-3+ licence"


def test_the_manual_page_tells_where_the_recordings_are_and_the_keys(package):
    page = package.root / "usr/share/man/man6/kalvora90.6.gz"
    rendered = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-"],
                              input=zlib.decompress(page.read_bytes(), 31), capture_output=True,
                              env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200"))
    assert rendered.returncode == 0, f"the manual page does not render: {rendered.stderr.decode()}"
    assert not rendered.stderr, f"the manual page renders with warnings: {rendered.stderr.decode()}"
    text = rendered.stdout.decode()
    for words in [f"/usr/{package.program_dir}/numeros/", "1.mp3", "90.mp3", "Page suivante", "Flèche droite",
                  "F11", "Échap", "Pause"]:
        assert words in text, f'the manual page does not mention "{words}"'


@pytest.fixture
def unpacked(launch, monkeypatch):
    """Starts an unpacked program (leaks are not its business here: its
    build may be a sanitizer's) and plays one reveal; returns it running,
    with the reveal's outcome: "error box" or "no error box"."""
    monkeypatch.setenv("ASAN_OPTIONS", os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")

    def reveal(path):
        kalvora = launch(path)
        kalvora.close_options()
        kalvora.click(kalvora.button(PLAY))
        kalvora.error_box_expected = True

        def outcome():
            # The status text counts 89 once the number has landed and its
            # sound was found, or the error box is up.
            if kalvora.error_box():
                return "error box"
            kalvora.expect_status(status_left(89))
            return "no error box"

        return kalvora, kalvora.wait_until(outcome, 30, "the reveal's end")

    return reveal


def test_started_through_the_games_link_the_program_finds_its_sounds(package, unpacked):
    kalvora, outcome = unpacked(package.launcher)
    assert outcome == "no error box", "started through /usr/games/kalvora90, the reveal brought an error box"
    running = Path(f"/proc/{kalvora.process.pid}/exe").resolve()
    assert running == package.real.resolve(), f"the running program is {running}, not the package's"
    # Docks and task bars match the window to the menu entry by its class.
    wm_class = [line.split("=", 1)[1] for line in package.desktop_entry.read_text().splitlines()
                if line.startswith("StartupWMClass=")]
    classes = desktop.run(["xprop", "-id", kalvora.xid, "WM_CLASS"])
    assert wm_class and f'"{wm_class[0]}"' in classes, \
        f"the window's class ({classes.strip()}) is not the desktop entry's StartupWMClass {wm_class}"
    assert not kalvora.error_box(), "an error box after the reveal"
    kalvora.close()


def test_without_its_numeros_folder_the_same_reveal_brings_the_error_box(package, unpacked, work):
    alone = work / "alone"
    alone.mkdir()
    shutil.copy(package.real, alone / "kalvora90")
    kalvora, outcome = unpacked(alone / "kalvora90")
    assert outcome == "error box", "the program without its numeros/ folder showed no error box: the check sees nothing"
    assert kalvora.error_box().name == ERROR_BOX
