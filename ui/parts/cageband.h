#pragma once

#include "parts/overlayband.h"
#include "room/roomstate.h"

class QPushButton;

namespace kalvora::ui {

// "Tirage au boulier": the band where the operator types each ball the
// hall draws from its own cage, then Enter; its answer shows what became of
// an entry (a refusal, a ball taken back), large enough for the room. Its
// "Annuler le dernier numéro" takes the latest ball back, as Ctrl+Z does.
// The window reads the entry; the band shows the answer it is handed and
// only hears the operator.
class CageBand : public OverlayBand, public RoomView
{
    Q_OBJECT

public:
    explicit CageBand(QWidget *parent);

    // `typed` (a digit the window caught) added to the entry; after a
    // refusal it replaces the refused text, as it would typed in the field.
    void type(const QString &typed);
    // The entry was refused: it stays selected, so that the next ball typed
    // replaces it, whatever had the focus meanwhile.
    void markRefused();
    void clearEntry() override;
    void focusEntry() override;
    void setTakeBackEnabled(bool enabled);
    // The room's answer to the latest entry.
    void showRoom(const RoomState &room) override;

signals:
    // Enter in the field.
    void entered();
    void takeBackClicked();

private:
    QPushButton *m_takeBackButton;
    // The field holds a refused entry, which the next digit replaces.
    bool m_holdsRefused = false;
};

} // namespace kalvora::ui
