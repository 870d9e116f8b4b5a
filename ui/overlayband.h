#pragma once

// The look shared by the bands laid over the header band (the card check,
// the cage's entry): white with the options panel's outline, and a large
// answer line that wraps; their headings are headingLabel()s.

class QGridLayout;
class QLabel;
class QString;
class QWidget;
class RectangleShape;
class ScaledControls;
class ViewScale;

void giveOverlayBandLook(RectangleShape *band);
QLabel *overlayBandAnswer(QWidget *band, const char *objectName);
// The band's grid: its margins and spacing, as designed.
QGridLayout *overlayBandGrid(QWidget *band);
// The band's outline, grid and controls at the room's scale.
void scaleOverlayBand(RectangleShape *band, QGridLayout *grid, ScaledControls &controls, const ViewScale &scale);
