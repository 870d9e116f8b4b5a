#pragma once

// The window tests' fixture: a fresh window on the stepped clock before each
// test function, shown (and active, for tests that type keys), and after it
// no error box that nobody expected.

#include "windowdriver.h"

#include <QObject>

#include <memory>

namespace support {

class WindowTestCase : public QObject
{
    Q_OBJECT

public:
    enum class Show { Not, Shown, Active };
    struct Fixture
    {
        Show show = Show::Active;
        bool sound = false; // the sound box as the window starts, or unticked
    };

    explicit WindowTestCase(Fixture fixture);

protected:
    std::unique_ptr<WindowDriver> d;

    // One key as the platform delivers it to the window: the window's own
    // keys first, then the focused control.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private slots:
    void init();
    void cleanup();

private:
    Fixture m_fixture;
};

} // namespace support
