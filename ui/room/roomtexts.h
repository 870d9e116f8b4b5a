#pragma once

#include <QString>

// The words the room reads and hears, written once: the operator's window,
// the hall's screen and a screen reader all take them from here.

// What a number's landing says: "Numéro 34".
QString numberAnnouncement(const QString &number);
// What a ball taken back says, to the operator, the room and a screen
// reader: "Numéro 34 retiré".
QString takenBackText(int number);
// The end of the draw, in words: the status text shows it and a screen
// reader hears it.
QString drawOverText();
