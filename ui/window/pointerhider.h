#pragma once

#include <QObject>

class QTimer;
class QWidget;

namespace kalvora::ui {

// In full screen, for the projector, the mouse pointer hides after a few
// seconds without a move, and comes back as soon as the mouse moves over
// any of the program's controls or the window leaves full screen.
class PointerHider : public QObject
{
    Q_OBJECT

public:
    static constexpr int StillMs = 3000;

    // Watches `window`'s full screen and every mouse move of the program.
    explicit PointerHider(QWidget *window);
    ~PointerHider() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moved();
    void hide();
    void show();

    QWidget *m_window;
    QTimer *m_stillTimer;
    bool m_hidden = false;
};

} // namespace kalvora::ui
