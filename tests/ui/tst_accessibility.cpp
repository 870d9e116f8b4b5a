// What a screen reader is told about the window: every control the operator
// can act on, and the board and the status text, carry a French name.

#include <Unit1.h>
#include <picturebutton.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

class NoShuffle final : public kalvora::RandomSource
{
public:
    void reseed() override {}
    int below(int) override { return 0; }
};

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

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void everyControlHasAName();
    void namedParts_data();
    void namedParts();
};

void TestAccessibility::everyControlHasAName()
{
    TForm1 w(std::make_unique<NoShuffle>());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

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

    QTest::newRow("play") << "Image1" << "Tirer le numéro suivant";
    QTest::newRow("pause") << "Image2" << "Pause du tirage automatique";
    QTest::newRow("options") << "Image3" << "Options du tirage";
    QTest::newRow("board") << "StringGrid1" << "Tableau des numéros";
    QTest::newRow("status text") << "Label3" << "État du tirage";
    QTest::newRow("title field") << "Edit3" << "Titre pour le tirage";
    QTest::newRow("new draw") << "Button1" << "Nouveau tirage";
    QTest::newRow("close options") << "Button4" << "Fermer";
    QTest::newRow("automatic") << "RadioButton1" << "Tirage automatique";
    QTest::newRow("manual") << "RadioButton2" << "Tirage manuel";
    QTest::newRow("sound box") << "CheckBox1" << "Lire le son du numéro";
}

void TestAccessibility::namedParts()
{
    QFETCH(QString, control);
    QFETCH(QString, name);

    TForm1 w(std::make_unique<NoShuffle>());
    QWidget *widget = w.findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(accessibleName(widget), name);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
