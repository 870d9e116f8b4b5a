#include "window/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kalvora::ui {

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    hide();
}

void Announcer::showRoom(const RoomState &room)
{
    if (room.announcement.isEmpty())
        return;
    setAccessibleName(room.announcement);
    // Showing again what is already shown tells nothing: hidden first.
    hide();
    show();
}


namespace {

QAccessibleInterface *accessibleRole(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    // Published over AT-SPI as a frame, named by its title.
    if (className == QLatin1String("kalvora::ui::DrawWindow") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleRole);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace kalvora::ui
