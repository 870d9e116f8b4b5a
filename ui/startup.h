#pragma once

class QApplication;

// Settings that must be in place before the QApplication is made.
//
// The board's numbers grow with the window: about 70 px high on a maximised
// 1080p screen. Qt draws glyphs above 64 px as filled outlines instead of
// from its glyph cache, which makes one repaint of the board cost some 10 ms
// instead of about 1 ms; the cache is allowed to hold them.
void prepareApplicationEnvironment();

// Qt's own texts (context menus, the error box's button) in French. The
// translator belongs to the application.
void installFrenchQtTexts(QApplication &application);

// The program: the kernel's randomness read once (a refusal is said on
// stderr and ends the program with status 1), the application with Qt's French texts and the menu entry's
// id as its desktop file name (KALVORA_APP_ID, from the build; the Wayland
// app id), the one window, the event loop until the window closes.
int runKalvora90(int argc, char **argv);
