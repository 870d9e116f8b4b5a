#pragma once

class QApplication;

namespace kalvora::ui {

// Qt's own texts (context menus, the error box's button) in French. The
// translator belongs to the application.
void installFrenchQtTexts(QApplication &application);

// The program: the kernel's randomness read for the generator and for the
// first draw (a refusal of either is said on stderr and ends the program
// with status 1), the application with Qt's French texts and the menu entry's
// id as its desktop file name (KALVORA_APP_ID, from the build; the Wayland
// app id), the one window, the event loop until the window closes.
int runKalvora90(int argc, char **argv);

} // namespace kalvora::ui
