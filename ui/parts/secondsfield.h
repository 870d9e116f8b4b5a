#pragma once

#include "look/viewscale.h"

#include <QLineEdit>
#include <QToolButton>

namespace kalvora::ui {

// A "+" or "-" button inside a seconds field. The second press of a double
// click is not a click: the value steps once.
class StepButton : public QToolButton
{
    Q_OBJECT

public:
    StepButton(const QString &text, const QString &accessibleName, QWidget *parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// A read-only number of seconds, "5" at start, with its "+" and "-" buttons
// side by side at its right end. Only the buttons change it: "+" has no
// limit below the integer range, "-" never goes below 1.
class SecondsField : public QLineEdit
{
    Q_OBJECT

public:
    enum class Step { Up, Down };

    // `role` names the field and its buttons for the window's tests and
    // styles: "display" makes displaySecondsField, displayPlusButton and
    // displayMinusButton.
    SecondsField(const QString &role, const QString &accessibleName, const QString &plusName,
                 const QString &minusName, QWidget *parent);

    // The seconds as the field reads now.
    int seconds() const;
    // One step of the value; throws kalvora::IntegerOverflowError past the
    // integer range, the field unchanged. The buttons ask for it through
    // stepRequested, so that the caller can report a failure.
    void step(Step direction);

    // Its buttons at the room's scale (its font is the options panel's to set).
    void setScale(const ViewScale &scale);

signals:
    void stepRequested(SecondsField::Step direction);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();

    StepButton *m_plus;
    StepButton *m_minus;
    ViewScale m_scale;
};

} // namespace kalvora::ui
