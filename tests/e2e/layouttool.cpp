// kalvora_layout WIDTH HEIGHT: where the window puts its controls when its
// client area is WIDTH x HEIGHT, and the colours the screen shows them in.
//
// The end-to-end scripts click and read the running program at these places,
// so that they hold no copy of the layout: the window is built and laid out
// here exactly as the program builds it, never shown on any screen, and each
// control's rectangle is printed in the window's client coordinates, one line
// each ("name x y width height"), hidden controls included at the place the
// layout gave them:
//
//   design W H                 the client size the window opens at
//   window W H                 the client size laid out here
//   <objectName> x y w h       every named control (playPicture, optionsPanel, ...)
//   cell:<number> x y w h      the board's cell that holds that number
//   picture:<name> x y w h     where a picture lands inside its control
//   indicator:<name> x y w h   the round or square box of a radio or check box
//   text:<name> x y w h        where a field draws its text (left of its buttons)
//   outline:<name> t           the outline's thickness of a painted rectangle
//   colour <Name> RRGGBB       a colour as the screen shows it

#include <testingdrawwindow.h>
#include <colors.h>
#include <picturebutton.h>
#include <rectangleshape.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: kalvora_layout WIDTH HEIGHT (the window's client size in pixels)\n");
    return 2;
}

bool parseSize(const char *text, int &value)
{
    char *end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed <= 0 || parsed > 100000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

void printRect(const QString &name, const QRect &r)
{
    std::printf("%s %d %d %d %d\n", qPrintable(name), r.x(), r.y(), r.width(), r.height());
}

// A rectangle of `widget`'s own coordinates, in the window's client area.
QRect inWindow(const QWidget *widget, const QRect &r, const QWidget *window)
{
    return r.translated(widget->mapTo(window, QPoint(0, 0)));
}

QString hex(QRgb colour)
{
    return QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

void printColour(const char *name, QRgb colour)
{
    std::printf("colour %s %s\n", name, qPrintable(hex(colour)));
}

// A white part of a disabled picture over the bottom band: the picture is
// drawn at the disabled opacity over the band's brown.
QRgb dimmedWhiteOnBand()
{
    const auto blend = [](int over, int under) {
        const double a = Colors::DisabledOpacity;
        return static_cast<int>(std::lround(a * over + (1 - a) * under));
    };
    return qRgb(blend(qRed(Colors::White), qRed(Colors::Brown)), blend(qGreen(Colors::White), qGreen(Colors::Brown)),
                blend(qBlue(Colors::White), qBlue(Colors::Brown)));
}

// The box a click on a radio or check box is surely in.
QRect indicatorRect(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const auto element =
        qobject_cast<const QRadioButton *>(button) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    return button->style()->subElementRect(element, &option, button);
}

// Where a line edit draws its text: inside its frame, less its text margins
// (a seconds field keeps its right end for its "+" and "-").
QRect textRect(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(edit->textMargins());
}

} // namespace

int main(int argc, char *argv[])
{
    int width = 0;
    int height = 0;
    if (argc != 3 || !parseSize(argv[1], width) || !parseSize(argv[2], height))
        return usage();

    // No screen is needed, and the sizes are the program's own pixels, as
    // the end-to-end tests run it (no scaling).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                                "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"})
        qunsetenv(scaling);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    TestingDrawWindow window;
    const QSize design = window.size();
    // Laid out as on a screen, but never painted: nothing opens the sound
    // output or draws the board.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(width, height);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (window.size() != QSize(width, height) && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (window.size() != QSize(width, height)) {
        std::fprintf(stderr, "kalvora_layout: the window took %d x %d, not %d x %d\n", window.width(),
                     window.height(), width, height);
        return 1;
    }

    std::printf("design %d %d\n", design.width(), design.height());
    std::printf("window %d %d\n", window.width(), window.height());
    printRect(window.objectName(), window.rect());
    const auto controls = window.findChildren<QWidget *>();
    for (const QWidget *control : controls) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        printRect(name, inWindow(control, control->rect(), &window));
        if (const auto *picture = qobject_cast<const PictureButton *>(control))
            printRect(QStringLiteral("picture:") + name, inWindow(control, picture->pictureRect().toRect(), &window));
        if (const auto *shape = qobject_cast<const RectangleShape *>(control))
            std::printf("outline:%s %g\n", qPrintable(name), shape->strokeThickness());
        if (qobject_cast<const QRadioButton *>(control) || qobject_cast<const QCheckBox *>(control))
            printRect(QStringLiteral("indicator:") + name,
                      inWindow(control, indicatorRect(static_cast<const QAbstractButton *>(control)), &window));
        if (const auto *edit = qobject_cast<const QLineEdit *>(control))
            printRect(QStringLiteral("text:") + name, inWindow(control, textRect(edit), &window));
    }

    const QTableWidget *board = window.numberBoard;
    for (int row = 0; row < board->rowCount(); ++row) {
        for (int column = 0; column < board->columnCount(); ++column) {
            const QTableWidgetItem *cell = board->item(row, column);
            printRect(QStringLiteral("cell:") + cell->text(),
                      inWindow(board->viewport(), board->visualItemRect(cell), &window));
        }
    }

    printColour("White", Colors::White);
    printColour("Gold", Colors::Gold);
    printColour("Blue", Colors::Blue);
    printColour("CellGrey", Colors::CellGrey);
    printColour("DarkRed", Colors::DarkRed);
    printColour("Brown", Colors::Brown);
    printColour("DimmedWhite", dimmedWhiteOnBand());
    return 0;
}
