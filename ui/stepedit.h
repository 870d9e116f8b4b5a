#pragma once

#include <QLineEdit>
#include <QToolButton>

// A "+" or "-" button inside a seconds field. The second press of a double
// click is not a click: the value steps once.
class EditButton : public QToolButton
{
    Q_OBJECT

public:
    explicit EditButton(const QString &text, QWidget *parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// A read-only seconds field with its "+" and "-" buttons side by side at its
// right end. Only the buttons change its text.
class StepEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit StepEdit(const QString &text, QWidget *parent = nullptr);

    EditButton *plusButton() const { return m_plus; }
    EditButton *minusButton() const { return m_minus; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    EditButton *m_plus;
    EditButton *m_minus;
};
