#include "window/errorreport.h"

#include <QMessageBox>

namespace kalvora::ui {

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(QWidget *window, const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Erreur"), errorBoxText(message),
                                QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("ErrorBox"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal and not waited for: the draw's timers and the rotation
    // keep running while the box is up, and no nested event loop is left
    // behind if the window closes first.
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

} // namespace kalvora::ui
