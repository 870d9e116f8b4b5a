#include "look/colors.h"
#include "framecounter.h"
#include "look/picturebutton.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

using namespace kalvora::ui;

namespace {

// One row of the expected pictures: the name is relative to :/pictures/, and the size must equal
// the SVG's own default size.
struct PictureFile
{
    const char *name;
    QSize size;
};

// Every picture the program ships, at the size the window lays it out for.
constexpr std::array<PictureFile, 5> Pictures{{
    {"play.svg", {40, 40}},
    {"pause.svg", {40, 40}},
    {"options.svg", {36, 36}},
    {"logo.svg", {400, 88}},
    {"icon.svg", {48, 48}},
}};

constexpr QRgb BandBrown = Colors::Brown;

enum class Gesture {
    Click,
    DoubleClick,
    TwoSeparateClicks,
    RightClick,
    PressInsideReleaseOutside,
    DoubleClickEventSequence, // press, release, double-click, release sent to the widget itself
};

// The bounding box of the pixels that are at least half covered.
QRect coveredArea(const QImage &image)
{
    // A default QRect is null, and uniting it with a pixel gives just that pixel. With no pixel
    // covered it stays empty, which callers test with isEmpty().
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// What the widget itself paints, on a transparent ground: no window
// background, at the given device pixel ratio.
QImage paintedPixels(QWidget &widget, qreal ratio = 1)
{
    // The image is sized in device pixels: a 41 × 41 widget at ratio 2 needs 82 × 82.
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter keeps working in the widget's logical coordinates and scales
    // up to the device pixels.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised memory, so without this fill the alpha checks would read
    // garbage.
    image.fill(Qt::transparent);
    // Passing DrawChildren alone drops the default DrawWindowBackground flag, which would
    // otherwise cover the whole image.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor blend(QColor over, QColor under, qreal opacity)
{
    return QColor::fromRgbF(float(over.redF() * opacity + under.redF() * (1 - opacity)),
                            float(over.greenF() * opacity + under.greenF() * (1 - opacity)),
                            float(over.blueF() * opacity + under.blueF() * (1 - opacity)));
}

// The tolerance is inclusive and applies to each channel separately, alpha too, to absorb rounding
// in 8-bit colours.
bool closeTo(QColor actual, QColor expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance
        && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance
        && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

// A play picture on a piece of the bottom band, shown in its own window.
struct BandWindow
{
    // Must stay declared before the button: members are built in declaration order, and the
    // button's constructor is given this widget's address.
    QWidget band;
    // A child of the band, which deletes it; deleting it here as well would free it twice.
    PictureButton *button;

    BandWindow()
        : button(new PictureButton(QStringLiteral(":/pictures/play.svg"), QSizeF(40, 40),
                                   PictureButton::Fit::Natural, &band))
    {
        QPalette palette = band.palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(BandBrown));
        band.setPalette(palette);
        band.setAutoFillBackground(true);
        band.resize(120, 50);
        // The button spans the band's full height of 50, so its 40-high picture leaves 5 bare rows
        // above and below. Starting at x = 40 leaves room inside the window for a release to the
        // button's left.
        button->setGeometry(40, 0, 40, 50);
    }

    // Turns button coordinates into band coordinates, which window input and grabs of the band
    // use: (20, 1) becomes (60, 1).
    QPoint inButton(QPoint p) const { return button->mapTo(&band, p); }
};

} // namespace

class tst_PictureButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pictureLoadsAtItsSize_data();
    void pictureLoadsAtItsSize();
    void everyShippedPictureIsChecked();
    void missingPictureIsReported();

    void gestureEmitsClicked_data();
    void gestureEmitsClicked();

    void disabledPictureIsFainter();
    void enablingRepaints();

    void pictureIsPlacedByFit_data();
    void pictureIsPlacedByFit();
    void pictureIsSharpAtDoublePixelRatio();

    void accessiblePressClicksWhenEnabled();

private:
    // Deletes the directory when the test object is destroyed, so the SVG inside outlives all the
    // tests that load it.
    QTemporaryDir m_dir;
    QString m_solidSvg; // one opaque square stretched over the whole picture
};

void tst_PictureButton::initTestCase()
{
    // A failure in initTestCase stops Qt Test from running the other tests, which could not work
    // without this file.
    QVERIFY(m_dir.isValid());
    m_solidSvg = m_dir.filePath(QStringLiteral("solid.svg"));
    // Closed, and so flushed to disk, when it goes out of scope at the end of this function,
    // before a test reads it.
    QFile file(m_solidSvg);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // With no aspect ratio kept, the square fills whatever rectangle it is drawn into, even one of
    // 400 × 88. The covered pixels are therefore exactly the picture's rectangle.
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" )"
               R"(width="1" height="1" viewBox="0 0 1 1" preserveAspectRatio="none">)"
               R"(<rect width="1" height="1" fill="#000000"/></svg>)");
}

void tst_PictureButton::pictureLoadsAtItsSize_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    for (const PictureFile &picture : Pictures)
        QTest::newRow(picture.name) << QStringLiteral(":/pictures/") + QLatin1String(picture.name)
                                    << picture.size;
}

void tst_PictureButton::pictureLoadsAtItsSize()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);

    QSvgRenderer renderer(resource);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);

    // Drawn, it must show something: a picture that parses but renders
    // nothing (an unsupported feature) would pass the checks above.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // Painting has to be finished before the pixels are read back.
    painter.end();
    QVERIFY(!coveredArea(image).isEmpty());
}

// Guards the table in both directions: an SVG added to the resources without a row fails here, and
// so does a row whose file is gone.
void tst_PictureButton::everyShippedPictureIsChecked()
{
    QStringList checked;
    for (const PictureFile &picture : Pictures)
        checked << QLatin1String(picture.name);
    // The comparison depends on order, and the table is not alphabetical while the directory
    // listing is sorted by name.
    checked.sort();
    QCOMPARE(QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name),
             checked);
}

void tst_PictureButton::missingPictureIsReported()
{
    // Has to come before the constructor, which is where the warning is expected. Qt Test also
    // fails the test if the message never arrives.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("cannot load the picture :/pictures/missing\\.svg")));
    PictureButton button(QStringLiteral(":/pictures/missing.svg"), QSizeF(40, 40), PictureButton::Fit::Natural);
    button.resize(40, 40);
    QVERIFY(coveredArea(paintedPixels(button)).isEmpty());
}

void tst_PictureButton::gestureEmitsClicked_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");

    QTest::newRow("click") << Gesture::Click << true << 1;
    QTest::newRow("double click") << Gesture::DoubleClick << true << 1;
    // A double click must count once on either route: as window input that Qt turns into events,
    // or as the finished event sequence given straight to the widget.
    QTest::newRow("double click as widget events") << Gesture::DoubleClickEventSequence << true << 1;
    QTest::newRow("two separate clicks") << Gesture::TwoSeparateClicks << true << 2;
    QTest::newRow("right click") << Gesture::RightClick << true << 0;
    QTest::newRow("press inside, release outside") << Gesture::PressInsideReleaseOutside << true << 0;
    QTest::newRow("disabled, click") << Gesture::Click << false << 0;
    QTest::newRow("disabled, double click") << Gesture::DoubleClick << false << 0;
    QTest::newRow("disabled, double click as widget events") << Gesture::DoubleClickEventSequence << false << 0;
}

void tst_PictureButton::gestureEmitsClicked()
{
    QFETCH(Gesture, gesture);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);

    BandWindow window;
    window.button->setEnabled(enabled);
    window.band.show();
    // The window handle used below exists only once the window has been created, and input should
    // not be sent before it is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window.band));
    QSignalSpy spy(window.button, &PictureButton::clicked);

    // Mouse input goes through the window, as the platform delivers it, so
    // double-click detection and delivery to disabled widgets are Qt's own.
    QWindow *handle = window.band.windowHandle();
    // The centre of a 40 × 50 rectangle is (19, 24) in integer arithmetic, which is (59, 24) in
    // the band.
    const QPoint centre = window.inButton(window.button->rect().center());
    switch (gesture) {
    case Gesture::Click:
        QTest::mouseClick(handle, Qt::LeftButton, {}, centre);
        break;
    case Gesture::DoubleClick:
        QTest::mouseDClick(handle, Qt::LeftButton, {}, centre);
        break;
    case Gesture::TwoSeparateClicks:
        // Qt Test moves its event timestamps on past the double-click interval after a release, so
        // these two calls are not joined into a double click.
        QTest::mouseClick(handle, Qt::LeftButton, {}, centre);
        QTest::mouseClick(handle, Qt::LeftButton, {}, centre);
        break;
    case Gesture::RightClick:
        QTest::mouseClick(handle, Qt::RightButton, {}, centre);
        break;
    case Gesture::PressInsideReleaseOutside:
        QTest::mousePress(handle, Qt::LeftButton, {}, centre);
        // Maps to (30, 25) in the band: outside the button, yet still inside the window.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, window.inButton(QPoint(-10, 25)));
        break;
    case Gesture::DoubleClickEventSequence: {
        // These events bypass the window, so the position is in the button's own coordinates and
        // is not mapped.
        const QPoint local = window.button->rect().center();
        QTest::mousePress(window.button, Qt::LeftButton, {}, local);
        QTest::mouseRelease(window.button, Qt::LeftButton, {}, local);
        QTest::mouseDClick(window.button, Qt::LeftButton, {}, local);
        QTest::mouseRelease(window.button, Qt::LeftButton, {}, local);
        break;
    }
    }
    // Read without waiting, so the signal must have been emitted by the time the input call
    // returned.
    QCOMPARE(spy.count(), clicks);
}

void tst_PictureButton::disabledPictureIsFainter()
{
    BandWindow window;
    // The middle of the play picture is inside its white triangle; the top
    // edge of the button is bare band.
    const QPoint inTriangle = window.inButton(window.button->pictureRect().center().toPoint());
    // Row 1 lies above the picture, which starts at row 5.
    const QPoint bareBand = window.inButton(QPoint(20, 1));
    const QColor brown = QColor::fromRgba(BandBrown);

    // Grabbing renders the band without its ever being shown. This first grab sets the baseline,
    // so a later difference comes from disabling alone.
    QImage enabled = window.band.grab().toImage();
    QVERIFY(closeTo(enabled.pixelColor(inTriangle), Qt::white, 2));
    QVERIFY(closeTo(enabled.pixelColor(bareBand), brown, 2));

    window.button->setEnabled(false);
    QImage disabled = window.band.grab().toImage();
    // The picture is dimmed as one layer: the triangle shows the band through
    // it, not the picture's own translucent disc.
    const QColor expected = blend(Qt::white, brown, Colors::DisabledOpacity);
    QVERIFY2(closeTo(disabled.pixelColor(inTriangle), expected, 3),
             qPrintable(QStringLiteral("got %1, expected %2")
                            .arg(disabled.pixelColor(inTriangle).name(), expected.name())));
    // Dimming must touch the picture only and leave the band around it as it was.
    QVERIFY(closeTo(disabled.pixelColor(bareBand), brown, 2));
}

void tst_PictureButton::enablingRepaints()
{
    BandWindow window;
    window.band.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.band));
    support::FrameCounter counter(window.button);

    // The button starts enabled, so false has to come first: setting true at once would change
    // nothing and ask for no repaint.
    for (const bool enabled : {false, true}) {
        // Forgets earlier frames, so that a paint from showing the window or from the previous
        // step cannot pass for this one.
        counter.clear();
        window.button->setEnabled(enabled);
        // setEnabled only schedules a paint; the retry runs the event loop until it is delivered.
        QTRY_VERIFY(counter.count() > 0);
    }
}

void tst_PictureButton::pictureIsPlacedByFit_data()
{
    QTest::addColumn<QSizeF>("pictureSize");
    QTest::addColumn<PictureButton::Fit>("fit");
    QTest::addColumn<QSize>("widgetSize");
    QTest::addColumn<QRect>("covered");

    using Fit = PictureButton::Fit;
    // Natural keeps the picture's size and centres it: (50 − 40) / 2 = 5 rows above.
    QTest::newRow("natural, play in its band slot") << QSizeF(40, 40) << Fit::Natural << QSize(40, 50) << QRect(0, 5, 40, 40);
    QTest::newRow("natural, smaller than the widget") << QSizeF(36, 36) << Fit::Natural << QSize(50, 50) << QRect(7, 7, 36, 36);
    QTest::newRow("natural, wide widget") << QSizeF(40, 40) << Fit::Natural << QSize(100, 60) << QRect(30, 10, 40, 40);
    QTest::newRow("fit, pause in its band slot") << QSizeF(40, 40) << Fit::ScaleToFit << QSize(40, 50) << QRect(0, 5, 40, 40);
    QTest::newRow("fit, options enlarged") << QSizeF(36, 36) << Fit::ScaleToFit << QSize(50, 50) << QRect(0, 0, 50, 50);
    // ScaleToFit takes the smaller of the two ratios: 90 / 36 = 2.5 and 50 / 36 ≈ 1.39 give 50 ×
    // 50, centred at x = (90 − 50) / 2 = 20.
    QTest::newRow("fit, wide widget") << QSizeF(36, 36) << Fit::ScaleToFit << QSize(90, 50) << QRect(20, 0, 50, 50);
    // Here the width limits the scale: min(200 / 400, 88 / 88) = 0.5 gives 200 × 44, with 22 rows
    // free above.
    QTest::newRow("fit, logo halved") << QSizeF(400, 88) << Fit::ScaleToFit << QSize(200, 88) << QRect(0, 22, 200, 44);
}

void tst_PictureButton::pictureIsPlacedByFit()
{
    QFETCH(QSizeF, pictureSize);
    QFETCH(PictureButton::Fit, fit);
    QFETCH(QSize, widgetSize);
    QFETCH(QRect, covered);

    PictureButton button(m_solidSvg, pictureSize, fit);
    button.resize(widgetSize);
    QCOMPARE(coveredArea(paintedPixels(button)), covered);
}

void tst_PictureButton::pictureIsSharpAtDoublePixelRatio()
{
    // A 20 × 20 picture centred in 41 × 41 starts half-way through a pixel:
    // at ratio 2 that is a device pixel boundary, so the edge must be clean.
    // A picture drawn at ratio 1 and enlarged would smear it over two pixels.
    PictureButton button(m_solidSvg, QSizeF(20, 20), PictureButton::Fit::Natural);
    button.resize(41, 41);
    const QImage image = paintedPixels(button, 2);

    // The picture starts at 10.5 logical, device pixel 21, and is 40 device pixels wide, so it
    // covers 21 to 60. Row 41 runs through its middle, away from the top and bottom edges.
    const int row = 41;
    QCOMPARE(qAlpha(image.pixel(20, row)), 0);
    QCOMPARE(qAlpha(image.pixel(21, row)), 255);
    QCOMPARE(qAlpha(image.pixel(60, row)), 255);
    QCOMPARE(qAlpha(image.pixel(61, row)), 0);
}

void tst_PictureButton::accessiblePressClicksWhenEnabled()
{
    PictureButton button(QStringLiteral(":/pictures/play.svg"), QSizeF(40, 40), PictureButton::Fit::Natural);
    QSignalSpy spy(&button, &PictureButton::clicked);
    // Qt's accessibility cache owns this interface, so it is not deleted here. The same pointer
    // serves again after the button is disabled.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    const QString press = QAccessibleActionInterface::pressAction();

    actions->doAction(press);
    QCOMPARE(spy.count(), 1);

    button.setEnabled(false);
    QVERIFY(!actions->actionNames().contains(press));
    // Assistive software may call the action without asking for the list first, so a disabled
    // button must ignore the call as well as stop offering it. The spy keeps its total, hence
    // still 1.
    actions->doAction(press);
    QCOMPARE(spy.count(), 1);
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_PictureButton)
#include "tst_picturebutton.moc"
