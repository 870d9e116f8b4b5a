#include "window/announcer.h"

#include "room/roomtexts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

#include <utility>

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    hide();
}

void Announcer::follow(const QString &latest, bool over, const QString &verdict)
{
    // A number is taken at the end of its turn: nothing is said while the
    // ball turns. A new draw empties the list and says nothing.
    QStringList said = std::exchange(m_pending, {});
    if (latest != m_latest) {
        m_latest = latest;
        if (!latest.isEmpty())
            said << numberAnnouncement(latest);
    }
    if (over != m_over) {
        m_over = over;
        if (over)
            said << drawOverText();
    }
    if (!verdict.isEmpty() && verdict != m_verdict) {
        m_verdict = verdict;
        said << QString(verdict).replace(QLatin1Char('\n'), QStringLiteral(". "));
    }
    if (!said.isEmpty())
        announce(said.join(QStringLiteral(". ")));
}

void Announcer::forgetVerdict()
{
    m_verdict.clear();
}

void Announcer::sayAlso(const QString &text)
{
    m_pending << text;
}

void Announcer::takenBack(const QString &latestNow, const QString &said)
{
    m_latest = latestNow;
    m_pending << said;
}

void Announcer::announce(const QString &text)
{
    setAccessibleName(text);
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
    if (className == QLatin1String("Announcer"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    // Published over AT-SPI as a frame, named by its title.
    if (className == QLatin1String("DrawWindow") && widget->isWindow())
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
