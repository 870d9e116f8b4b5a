#include "windowtestcase.h"

namespace support {

WindowTestCase::WindowTestCase(Fixture fixture)
    : m_fixture(fixture)
{
}

void WindowTestCase::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(d->w.windowHandle(), key, modifiers);
}

void WindowTestCase::init()
{
    d = std::make_unique<WindowDriver>();
    if (!m_fixture.sound)
        d->soundOff();
    switch (m_fixture.show) {
    case Show::Not:
        break;
    case Show::Shown:
        QVERIFY(d->show());
        break;
    case Show::Active:
        QVERIFY(d->showActive());
        break;
    }
}

void WindowTestCase::cleanup()
{
    const auto driver = std::move(d);
    driver->verifyNoErrorBox();
}

} // namespace support
