// What a screen reader is told about the window: every control the operator
// can act on, and the board and the status text, carry a French name; the
// status text is read as what it says, and each board cell says whether its
// number is drawn. The window is a frame named by its title, and a
// notification is shown once for each number as it lands and at the draw's
// end, which a screen reader speaks wherever the focus is.

#include "windowdriver.h"

#include <testingdrawwindow.h>
#include "look/picturebutton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace kalvora::ui;

using support::WindowDriver;

namespace {

// Controls the operator can click, type into or move through. Qt's own
// inner parts of a control (a view's scroll bars and corner button) are the
// control's business, not the window's.
bool isInteractive(const QWidget *widget)
{
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (qobject_cast<const QAbstractButton *>(widget) && qobject_cast<const QAbstractItemView *>(widget->parentWidget()))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const PictureButton *>(widget)
        || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractItemView *>(widget)
        || (widget->focusPolicy() & Qt::TabFocus);
}

QString accessibleText(QObject *object, QAccessible::Text text)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(text) : QString();
}

QString accessibleName(QWidget *widget)
{
    return accessibleText(widget, QAccessible::Name);
}

// The name changes a screen reader is told of, with the name it reads when
// told: Qt hands every accessibility event to the one update handler.
struct NameChange
{
    QObject *object;
    QString name;
};
QList<NameChange> nameChanges;
// The objects shown, with their names then: a screen reader speaks a
// notification when it is shown.
QList<NameChange> shown;

void recordNameChanges(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged)
        nameChanges.append({event->object(), accessibleText(event->object(), QAccessible::Name)});
    if (event->type() == QAccessible::ObjectShow)
        shown.append({event->object(), accessibleText(event->object(), QAccessible::Name)});
}

// Qt hands out its accessibility events only while an assistive client is
// connected, as a screen reader is over AT-SPI; here the test stands for it.
class RecordedNameChanges
{
public:
    RecordedNameChanges() : m_previous(QAccessible::installUpdateHandler(recordNameChanges))
    {
        nameChanges.clear();
        shown.clear();
        if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(true);
    }
    ~RecordedNameChanges()
    {
        if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(false);
        QAccessible::installUpdateHandler(m_previous);
        nameChanges.clear();
        shown.clear();
    }

    bool active() const { return QAccessible::isActive(); }

    QStringList of(QObject *object) const
    {
        QStringList names;
        for (const NameChange &change : std::as_const(nameChanges))
            if (change.object == object)
                names << change.name;
        return names;
    }

    // What the object said each time it was shown.
    QStringList shownAs(QObject *object) const
    {
        QStringList names;
        for (const NameChange &show : std::as_const(shown))
            if (show.object == object)
                names << show.name;
        return names;
    }

private:
    QAccessible::UpdateHandler m_previous;
};

// The board's cells as a screen reader reaches them, through the table.
QString cellDescription(TestingDrawWindow &w, const QString &number)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(w.numberBoard);
    if (!table || !table->tableInterface())
        return QStringLiteral("<no accessible table>");
    for (int row = 0; row < BoardLayout::Rows; ++row) {
        for (int column = 0; column < BoardLayout::Columns; ++column) {
            QAccessibleInterface *cell = table->tableInterface()->cellAt(row, column);
            if (cell && cell->text(QAccessible::Name) == number)
                return cell->text(QAccessible::Description);
        }
    }
    return QStringLiteral("<no cell named %1>").arg(number);
}

const QString NotDrawn = QStringLiteral("Numéro non tiré");
const QString Drawn = QStringLiteral("Numéro tiré");
const QString Latest = QStringLiteral("Dernier numéro tiré");

// The description every cell must have when `drawn` are the numbers drawn,
// oldest first.
QString describedWrongly(TestingDrawWindow &w, const QStringList &drawn)
{
    QStringList wrong;
    for (int n = 1; n <= kalvora::BallCount; ++n) {
        const QString number = QString::number(n);
        const QString expected = drawn.isEmpty() || drawn.last() != number
            ? (drawn.contains(number) ? Drawn : NotDrawn)
            : Latest;
        const QString described = cellDescription(w, number);
        if (described != expected)
            wrong << QStringLiteral("%1: \"%2\", expected \"%3\"").arg(number, described, expected);
    }
    return wrong.join(QStringLiteral("; "));
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void everyControlHasAName();
    void namedParts_data();
    void namedParts();
    void statusTextIsReadAsItSays();
    void statusTextChangeIsAnnounced();
    void cellsSayWhetherTheyAreDrawn_data();
    void cellsSayWhetherTheyAreDrawn();
    void editedCellIsDescribedByItsNewText();
    void windowIsAFrameNamedByItsTitle();
    void announcerIsAnUnseenNotification();
    void eachNumberIsAnnouncedOnceWhenItLands();
    void wholeDrawIsAnnouncedNumberByNumberThenItsEnd();
};

void TestAccessibility::everyControlHasAName()
{
    WindowDriver d;
    QVERIFY(d.show());
    TestingDrawWindow &w = d.w;

    QStringList unnamed;
    int checked = 0;
    // At start the options panel is open: every control is on screen but
    // what the design hides for good (the board's headers).
    for (QWidget *widget : w.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&w) || !isInteractive(widget))
            continue;
        ++checked;
        if (accessibleName(widget).trimmed().isEmpty())
            unnamed << widget->objectName() + QLatin1Char(' ') + QLatin1String(widget->metaObject()->className());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("no accessible name: ") + unnamed.join(QStringLiteral(", "))));
    // The three pictures, the logo, the two buttons, the radios, the three
    // fields with four "+"/"-", the sound box and the board at least.
    QVERIFY2(checked >= 17, qPrintable(QStringLiteral("only %1 controls found").arg(checked)));
}

void TestAccessibility::namedParts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    QTest::newRow("play") << "playPicture" << "Tirer le numéro suivant";
    QTest::newRow("pause") << "pausePicture" << "Pause du tirage automatique";
    QTest::newRow("options") << "optionsPicture" << "Options du tirage";
    QTest::newRow("board") << "numberBoard" << "Tableau des numéros";
    QTest::newRow("title field") << "titleField" << "Titre pour le tirage";
    QTest::newRow("new draw") << "newDrawButton" << "Nouveau tirage";
    QTest::newRow("close options") << "closeButton" << "Fermer";
    QTest::newRow("automatic") << "automaticRadio" << "Tirage automatique";
    QTest::newRow("manual") << "manualRadio" << "Tirage manuel";
    QTest::newRow("sound box") << "soundBox" << "Lire le son du numéro";
}

void TestAccessibility::namedParts()
{
    QFETCH(QString, control);
    QFETCH(QString, name);

    WindowDriver d;
    QWidget *widget = d.w.findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(accessibleName(widget), name);
}

void TestAccessibility::statusTextIsReadAsItSays()
{
    WindowDriver d;
    QVERIFY(d.show());
    d.soundOff();
    QCOMPARE(accessibleName(d.w.statusText), QStringLiteral("Reste dans le panier 90 numéros"));
    QCOMPARE(accessibleText(d.w.statusText, QAccessible::Description), QStringLiteral("État du tirage"));

    STEP(d.drawManually(1));
    QCOMPARE(d.w.statusText->text(), QStringLiteral("Reste dans le panier 89 numéros"));
    QCOMPARE(accessibleName(d.w.statusText), d.w.statusText->text());
}

// A screen reader speaks a new status only when told that its name changed;
// the name it then reads is the new text.
void TestAccessibility::statusTextChangeIsAnnounced()
{
    WindowDriver d;
    QVERIFY(d.show());
    d.soundOff();
    RecordedNameChanges changes;
    QVERIFY(changes.active());

    STEP(d.drawManually(2));
    QCOMPARE(changes.of(d.w.statusText),
             QStringList({QStringLiteral("Reste dans le panier 89 numéros"),
                          QStringLiteral("Reste dans le panier 88 numéros")}));
}

void TestAccessibility::cellsSayWhetherTheyAreDrawn_data()
{
    QTest::addColumn<int>("taken");
    QTest::addColumn<bool>("newDrawAfter");
    QTest::addColumn<QStringList>("drawn");

    QTest::newRow("start: none drawn") << 0 << false << QStringList();
    QTest::newRow("one taken: it is the latest") << 1 << false << QStringList({"1"});
    QTest::newRow("three taken: two drawn, the third latest") << 3 << false << QStringList({"1", "2", "3"});
    QTest::newRow("new draw after three: none drawn") << 3 << true << QStringList();
}

void TestAccessibility::cellsSayWhetherTheyAreDrawn()
{
    QFETCH(int, taken);
    QFETCH(bool, newDrawAfter);
    QFETCH(QStringList, drawn);

    WindowDriver d; // deals 1, 2, 3, ...
    QVERIFY(d.show());
    d.soundOff();
    if (taken > 0)
        STEP(d.drawManually(taken));
    if (newDrawAfter) {
        STEP(d.click(d.w.optionsPicture));
        STEP(d.click(d.w.newDrawButton));
    }
    QCOMPARE(d.drawn(), drawn);
    const QString wrong = describedWrongly(d.w, drawn);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The board compares a cell by the text it holds now: a cell edited to a
// drawn number is described as drawn, one edited away from the latest number
// as not drawn, the way each is painted.
void TestAccessibility::editedCellIsDescribedByItsNewText()
{
    WindowDriver d;
    QVERIFY(d.show());
    d.soundOff();
    STEP(d.drawManually(3));

    QAbstractItemModel *model = d.w.numberBoard->model();
    // The cells of "3" (latest) and "5", as the grid's editor commits a text.
    QVERIFY(model->setData(model->index(0, 2), QStringLiteral("33"), Qt::EditRole));
    QVERIFY(model->setData(model->index(0, 4), QStringLiteral("2"), Qt::EditRole));

    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(d.w.numberBoard)->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("33"));
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Description), NotDrawn);
    QCOMPARE(table->cellAt(0, 4)->text(QAccessible::Description), Drawn);
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Description), Drawn);
    QCOMPARE(table->cellAt(3, 2)->text(QAccessible::Description), NotDrawn); // "33" itself
}

void TestAccessibility::windowIsAFrameNamedByItsTitle()
{
    WindowDriver d;
    QVERIFY(d.show());
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&d.w);
    QVERIFY(window);
    // QAccessible::Window is what AT-SPI publishes as a frame.
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Kalvora 90 - V1.0"));
}

namespace {
QWidget *announcerOf(TestingDrawWindow &w)
{
    return w.findChild<QWidget *>(QStringLiteral("announcer"));
}
} // namespace

void TestAccessibility::announcerIsAnUnseenNotification()
{
    WindowDriver d;
    QVERIFY(d.show());
    d.soundOff();
    QWidget *announcer = announcerOf(d.w);
    QVERIFY(announcer);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(announcer);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);

    STEP(d.drawManually(1));
    // Shown to be heard, never seen nor clicked.
    QVERIFY(announcer->isVisible());
    QCOMPARE(announcer->size(), QSize(0, 0));
    QVERIFY(announcer->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(accessible->role(), QAccessible::Notification);
}

// Nothing while the ball turns; the number once when it lands, however long
// it stays on the ball; nothing for a new draw.
void TestAccessibility::eachNumberIsAnnouncedOnceWhenItLands()
{
    WindowDriver d; // deals 1, 2, 3, ...
    QVERIFY(d.show());
    d.soundOff();
    QWidget *announcer = announcerOf(d.w);
    QVERIFY(announcer);
    RecordedNameChanges changes;
    QVERIFY(changes.active());

    STEP(d.clickBox(d.w.manualRadio));
    STEP(d.click(d.w.closeButton));
    STEP(d.click(d.w.playPicture));
    QVERIFY(d.w.ballRotation->isRunning());
    d.clock().pass(200);
    QVERIFY(d.w.ballRotation->isRunning());
    QCOMPARE(changes.shownAs(announcer), QStringList());

    STEP(d.finishTurn());
    QCOMPARE(changes.shownAs(announcer), QStringList({QStringLiteral("Numéro 1")}));
    STEP(d.showNumberToTheEnd());
    QCOMPARE(changes.shownAs(announcer), QStringList({QStringLiteral("Numéro 1")}));

    STEP(d.click(d.w.playPicture));
    d.clock().pass(200);
    QVERIFY(d.w.ballRotation->isRunning());
    QCOMPARE(changes.shownAs(announcer), QStringList({QStringLiteral("Numéro 1")}));
    STEP(d.finishTurn());
    STEP(d.showNumberToTheEnd());
    QCOMPARE(changes.shownAs(announcer), QStringList({QStringLiteral("Numéro 1"), QStringLiteral("Numéro 2")}));
    // The ball keeps its own name for those who look for it.
    QCOMPARE(accessibleName(d.w.ballView), QStringLiteral("Numéro tiré : 2"));

    STEP(d.newDraw());
    STEP(d.click(d.w.playPicture));
    QCOMPARE(changes.shownAs(announcer), QStringList({QStringLiteral("Numéro 1"), QStringLiteral("Numéro 2")}));
    // The new draw deals 1 first again: it is a new landing, told again.
    STEP(d.finishTurn());
    QCOMPARE(changes.shownAs(announcer), QStringList({QStringLiteral("Numéro 1"), QStringLiteral("Numéro 2"),
                                                      QStringLiteral("Numéro 1")}));
}

void TestAccessibility::wholeDrawIsAnnouncedNumberByNumberThenItsEnd()
{
    WindowDriver d;
    QVERIFY(d.show());
    d.soundOff();
    QWidget *announcer = announcerOf(d.w);
    QVERIFY(announcer);
    RecordedNameChanges changes;

    STEP(d.drawManually(kalvora::BallCount));
    QVERIFY(d.w.state().over);
    QStringList expected;
    for (int n = 1; n <= kalvora::BallCount; ++n)
        expected << QStringLiteral("Numéro %1").arg(n);
    expected << QStringLiteral("Tirage terminé");
    QCOMPARE(changes.shownAs(announcer), expected);
    QCOMPARE(d.w.statusText->text(), QStringLiteral("Tirage terminé"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
