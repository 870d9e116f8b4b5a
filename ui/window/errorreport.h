#pragma once

#include <QString>

class QWidget;

namespace kalvora::ui {

// The text shown in the error box: the message, followed by a full stop when
// its last character sorts after ".".
QString errorBoxText(const QString &message);

// Shows the error box ("Erreur", critical icon, one OK button) owned by the
// window, modal to it, without waiting for OK. Returns at once.
void showErrorBox(QWidget *window, const QString &message);

} // namespace kalvora::ui
