#pragma once

// The look shared by the bands laid over the header band (the card check,
// the cage's entry): white with the options panel's outline, and a large
// answer line that wraps; their headings are headingLabel()s.

class QLabel;
class QString;
class QWidget;
class RectangleShape;

void giveOverlayBandLook(RectangleShape *band);
QLabel *overlayBandAnswer(QWidget *band, const char *objectName);
