// The options panel: the seconds settings and their "+" and "-", the mode
// radios, the title copied into the header band, the keyboard order.

#include "windowdriver.h"

using support::WindowDriver;

namespace {

const QString DesignTitle = QStringLiteral("KALVORA - TIRAGE N°1");

// Types text key by key, a press and a release per character; accented
// letters come as keys with their text, as a French keyboard sends them.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The darkest grey of a control as it is drawn: its text's colour.
int darkestGrey(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

class OptionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowDriver> d;

    QLineEdit *field(const QString &name) const { return d->w.findChild<QLineEdit *>(name); }
    EditButton *button(const QString &name) const { return d->w.findChild<EditButton *>(name); }

private slots:
    void init()
    {
        d = std::make_unique<WindowDriver>();
        QVERIFY(d->show());
        d->w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d->w));
    }

    void cleanup()
    {
        const auto driver = std::move(d);
        driver->verifyNoErrorBox();
    }

    void stepping_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("expected");

        QTest::newRow("display + on 5") << "EditButton1" << "Edit1" << 1 << "6";
        QTest::newRow("display + three times") << "EditButton1" << "Edit1" << 3 << "8";
        QTest::newRow("display - on 5") << "EditButton2" << "Edit1" << 1 << "4";
        QTest::newRow("display - four times from 5") << "EditButton2" << "Edit1" << 4 << "1";
        QTest::newRow("display - a fifth time stays 1") << "EditButton2" << "Edit1" << 5 << "1";
        QTest::newRow("pause + on 5") << "EditButton3" << "Edit2" << 1 << "6";
        QTest::newRow("pause - on 5") << "EditButton4" << "Edit2" << 1 << "4";
        QTest::newRow("pause - four times from 5") << "EditButton4" << "Edit2" << 4 << "1";
        QTest::newRow("pause - a fifth time stays 1") << "EditButton4" << "Edit2" << 5 << "1";
    }

    void stepping()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, fieldName);
        QFETCH(int, clicks);
        QFETCH(QString, expected);
        EditButton *plusOrMinus = button(buttonName);
        QVERIFY(plusOrMinus);
        for (int i = 0; i < clicks; ++i)
            STEP(d->click(plusOrMinus));
        QCOMPARE(field(fieldName)->text(), expected);
        // The other field is left alone.
        QCOMPARE(field(fieldName == QLatin1String("Edit1") ? "Edit2" : "Edit1")->text(), QStringLiteral("5"));
    }

    // The second press of a double click is not a click.
    void doubleClickStepsOnce_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("display +") << "EditButton1" << "Edit1" << "6";
        QTest::newRow("display -") << "EditButton2" << "Edit1" << "4";
        QTest::newRow("pause +") << "EditButton3" << "Edit2" << "6";
        QTest::newRow("pause -") << "EditButton4" << "Edit2" << "4";
    }

    void doubleClickStepsOnce()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, fieldName);
        QFETCH(QString, expected);
        EditButton *plusOrMinus = button(buttonName);
        QTest::mousePress(plusOrMinus, Qt::LeftButton);
        QTest::mouseRelease(plusOrMinus, Qt::LeftButton);
        QTest::mouseDClick(plusOrMinus, Qt::LeftButton);
        QTest::mouseRelease(plusOrMinus, Qt::LeftButton);
        QCOMPARE(field(fieldName)->text(), expected);
    }

    void plusAtTheIntegerLimitReportsAnOverflow_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("fieldName");
        QTest::newRow("display +") << "EditButton1" << "Edit1";
        QTest::newRow("pause +") << "EditButton3" << "Edit2";
    }

    void plusAtTheIntegerLimitReportsAnOverflow()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, fieldName);
        QLineEdit *seconds = field(fieldName);
        // Only "+" writes the field; two billion clicks are left out here.
        seconds->setText(QStringLiteral("2147483647"));
        STEP(d->click(button(buttonName)));

        QMessageBox *box = d->errorBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Dépassement de capacité d'un entier."));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowTitle(), QStringLiteral("Erreur"));
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        d->takeErrorBox();
        QCOMPARE(seconds->text(), QStringLiteral("2147483647"));
    }

    // "Tirage manuel" dims the pause seconds with their buttons and label;
    // the display seconds stay usable. The draw mode itself changes only at
    // the next play.
    void modeRadios_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("by mouse") << false;
        QTest::newRow("by space bar") << true;
    }

    void modeRadios()
    {
        QFETCH(bool, keyboard);
        TForm1 &w = d->w;
        const auto choose = [&](QRadioButton *radio) {
            if (keyboard) {
                radio->setFocus();
                QTest::keyClick(radio, Qt::Key_Space);
            } else {
                d->clickBox(radio);
            }
        };
        const auto verifyPauseSettingUsable = [&](bool usable) {
            QCOMPARE(w.Edit2->isEnabled(), usable);
            QCOMPARE(w.EditButton3->isEnabled(), usable);
            QCOMPARE(w.EditButton4->isEnabled(), usable);
            QCOMPARE(w.Label8->isEnabled(), usable);
            // Seen dimmed on screen too, as the label beside the display
            // seconds is not.
            const int label7 = darkestGrey(w.Label7);
            const int label8 = darkestGrey(w.Label8);
            if (usable)
                QCOMPARE(label8, label7);
            else
                QVERIFY2(label8 >= label7 + 64, qPrintable(QStringLiteral("Label8 %1, Label7 %2").arg(label8).arg(label7)));
            QVERIFY(w.Edit1->isEnabled());
            QVERIFY(w.EditButton1->isEnabled());
            QVERIFY(w.EditButton2->isEnabled());
            QVERIFY(w.Label7->isEnabled());
        };

        STEP(choose(w.RadioButton2));
        QVERIFY(w.RadioButton2->isChecked());
        QVERIFY(!w.RadioButton1->isChecked());
        STEP(verifyPauseSettingUsable(false));
        QCOMPARE(w.sequencer().AutoDraw, 1);
        STEP(d->click(w.EditButton3));
        STEP(d->click(w.EditButton4));
        QCOMPARE(w.Edit2->text(), QStringLiteral("5"));
        STEP(d->click(w.EditButton1));
        QCOMPARE(w.Edit1->text(), QStringLiteral("6"));

        STEP(choose(w.RadioButton2)); // already selected: nothing changes
        QVERIFY(w.RadioButton2->isChecked());
        STEP(verifyPauseSettingUsable(false));

        STEP(choose(w.RadioButton1));
        QVERIFY(w.RadioButton1->isChecked());
        QVERIFY(!w.RadioButton2->isChecked());
        STEP(verifyPauseSettingUsable(true));
        STEP(d->click(w.EditButton3));
        QCOMPARE(w.Edit2->text(), QStringLiteral("6"));
    }

    void typedTitleGoesToTheHeader_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("plain") << QStringLiteral("Loto du Club 2024");
        QTest::newRow("accented") << QStringLiteral("Tirage N°2 de l'été");
        QTest::newRow("markup is shown as text") << QStringLiteral("<b>x</b>");
    }

    void typedTitleGoesToTheHeader()
    {
        QFETCH(QString, typed);
        TForm1 &w = d->w;
        QTest::mouseClick(w.Edit3, Qt::LeftButton);
        QCOMPARE(w.Label4->text(), DesignTitle); // a click is no key release
        type(w.Edit3, typed);
        QCOMPARE(w.Edit3->text(), typed);
        QCOMPARE(w.Label4->text(), typed);
        QCOMPARE(w.Label4->textFormat(), Qt::PlainText);
    }

    void emptiedTitleEmptiesTheHeader()
    {
        TForm1 &w = d->w;
        QTest::mouseClick(w.Edit3, Qt::LeftButton);
        type(w.Edit3, QStringLiteral("abc"));
        QTest::keyClick(w.Edit3, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.Edit3, Qt::Key_Backspace);
        QVERIFY(w.Edit3->text().isEmpty());
        QCOMPARE(w.Label4->text(), QString());
        QTest::keyClick(w.Edit3, Qt::Key_Left); // the design's title does not come back
        QCOMPARE(w.Label4->text(), QString());
    }

    // A paste through the field's menu changes the text without a key; the
    // header follows at the next key release only.
    void titleFollowsAtTheKeyRelease()
    {
        TForm1 &w = d->w;
        w.Edit3->setFocus();
        w.Edit3->insert(QStringLiteral("collé"));
        QCOMPARE(w.Label4->text(), DesignTitle);
        QTest::keyPress(w.Edit3, Qt::Key_S);
        QCOMPARE(w.Edit3->text(), QStringLiteral("collés"));
        QCOMPARE(w.Label4->text(), DesignTitle);
        QTest::keyRelease(w.Edit3, Qt::Key_S);
        QCOMPARE(w.Label4->text(), QStringLiteral("collés"));
    }

    // The Tab whose press brings the focus into the empty field is released
    // there, and that release copies the empty title.
    void tabIntoTheEmptyTitle_data()
    {
        QTest::addColumn<QString>("fromName");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Tab from the pause seconds") << "Edit2" << false;
        QTest::newRow("Shift+Tab from the sound box") << "CheckBox1" << true;
    }

    void tabIntoTheEmptyTitle()
    {
        QFETCH(QString, fromName);
        QFETCH(bool, backwards);
        TForm1 &w = d->w;
        QWidget *from = w.findChild<QWidget *>(fromName);
        from->setFocus();
        const Qt::Key key = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
        const Qt::KeyboardModifiers modifiers = backwards ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyPress(from, key, modifiers);
        QCOMPARE(w.focusWidget(), w.Edit3);
        QCOMPARE(w.Label4->text(), DesignTitle);
        QTest::keyRelease(w.Edit3, key, modifiers);
        QCOMPARE(w.Label4->text(), QString());
    }

    void newDrawKeepsTheSettings()
    {
        TForm1 &w = d->w;
        STEP(d->stepField(w.Edit1, 2));
        STEP(d->stepField(w.Edit2, -2));
        STEP(d->clickBox(w.RadioButton2));
        STEP(d->clickBox(w.CheckBox1));
        QVERIFY(!w.CheckBox1->isChecked());
        QTest::mouseClick(w.Edit3, Qt::LeftButton);
        type(w.Edit3, QStringLiteral("Loto"));

        STEP(d->click(w.Button1));
        QCOMPARE(w.Edit1->text(), QStringLiteral("7"));
        QCOMPARE(w.Edit2->text(), QStringLiteral("3"));
        QVERIFY(w.RadioButton2->isChecked());
        QVERIFY(!w.RadioButton1->isChecked());
        QVERIFY(!w.Edit2->isEnabled());
        QVERIFY(!w.CheckBox1->isChecked());
        QCOMPARE(w.Edit3->text(), QStringLiteral("Loto"));
        QCOMPARE(w.Label4->text(), QStringLiteral("Loto"));
        QVERIFY(w.Rectangle9->isVisible());
        QVERIFY(!w.Image1->isEnabled());
    }

    void tabOrder_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("automatic draw") << false
                                        << QStringList{"Button1", "Button4", "RadioButton1", "RadioButton2",
                                                       "Edit1",   "Edit2",   "Edit3",        "CheckBox1"};
        // The dimmed pause seconds are skipped.
        QTest::newRow("manual draw") << true
                                     << QStringList{"Button1", "Button4", "RadioButton1", "RadioButton2",
                                                    "Edit1",   "Edit3",   "CheckBox1"};
    }

    void tabOrder()
    {
        QFETCH(bool, manual);
        QFETCH(QStringList, order);
        TForm1 &w = d->w;
        if (manual)
            STEP(d->clickBox(w.RadioButton2));
        w.Button1->setFocus();
        QCOMPARE(w.focusWidget()->objectName(), order.first());
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
            QCOMPARE(w.focusWidget()->objectName(), order.at(i));
        }
    }
};

QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
