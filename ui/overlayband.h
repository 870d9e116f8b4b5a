#pragma once

// The look shared by the bands laid over the header band (the card check,
// the cage's entry): white with the options panel's outline, a blue heading,
// and a large answer line that wraps.

class QLabel;
class QString;
class QWidget;
class RectangleShape;

void giveOverlayBandLook(RectangleShape *band);
QLabel *overlayBandHeading(const QString &text, QWidget *band, const char *objectName);
QLabel *overlayBandAnswer(QWidget *band, const char *objectName);
