#include "window/windowkeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <string>

namespace kalvora::ui {

WindowKey windowKeyOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool plainOrShifted = plain || modifiers == Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_PageDown:
        return plain ? WindowKey::Next : WindowKey::None;
    case Qt::Key_PageUp:
        return plain ? WindowKey::Previous : WindowKey::None;
    case Qt::Key_Right:
        return plain ? WindowKey::Right : WindowKey::None;
    case Qt::Key_B:
    case Qt::Key_Period:
        return plainOrShifted ? WindowKey::Blank : WindowKey::None;
    case Qt::Key_V:
        return plainOrShifted ? WindowKey::CardCheck : WindowKey::None;
    case Qt::Key_R:
        return plainOrShifted ? WindowKey::Repeat : WindowKey::None;
    case Qt::Key_S:
        return plainOrShifted ? WindowKey::HallScreen : WindowKey::None;
    case Qt::Key_P:
        return plainOrShifted ? WindowKey::Partie : WindowKey::None;
    case Qt::Key_H:
        return plainOrShifted ? WindowKey::DrawOrder : WindowKey::None;
    case Qt::Key_G:
        return plainOrShifted ? WindowKey::Winner : WindowKey::None;
    case Qt::Key_Pause:
        return plain ? WindowKey::Pause : WindowKey::None;
    case Qt::Key_F11:
        return plain ? WindowKey::FullScreen : WindowKey::None;
    case Qt::Key_F5:
        return plainOrShifted ? WindowKey::Present : WindowKey::None;
    case Qt::Key_Escape:
        return plain ? WindowKey::Escape : WindowKey::None;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return plain ? WindowKey::Enter : WindowKey::None;
    case Qt::Key_Z:
        return modifiers == Qt::ControlModifier ? WindowKey::TakeBack : WindowKey::None;
    default:
        if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
            return plainOrShifted ? WindowKey::Digit : WindowKey::None;
        return WindowKey::None;
    }
}

QString digitOf(const QKeyEvent &event)
{
    return QString::number(event.key() - Qt::Key_0);
}

namespace {

// What the card check's field and the cage's entry take themselves, beside
// the digits: what a card or a ball is typed with, and the keys that edit
// it. A key a card's entry comes to need is added here.
constexpr Qt::Key CardFieldKeys[] = {
    Qt::Key_Space, Qt::Key_Comma, Qt::Key_Slash, Qt::Key_Asterisk, Qt::Key_N,
    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End,
    Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
    Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,
};
constexpr Qt::Key CageEntryKeys[] = {
    Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,
};

template<std::size_t N>
bool takesKey(const Qt::Key (&keys)[N], const QKeyEvent &event)
{
    const bool digit = event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9;
    return digit || std::find(std::begin(keys), std::end(keys), event.key()) != std::end(keys);
}

// What a field does with a key that types a character, and is none of the
// card's or the ball's.
constexpr const char *LetterInFields =
    "Typed in the title, a board cell being edited and the partie band's fields; the window's in the card "
    "check's field and the cage's entry";
constexpr const char *ActsInFields = "Acts in every field too";
constexpr const char *EcritDansLesChamps =
    "Dans le titre, une case en cours de modification et les champs de la partie, elle s'écrit ; dans le "
    "champ du carton et la saisie du boulier, elle reste à la fenêtre.";
constexpr const char *AgitDansLesChamps = "Agit aussi dans un champ de saisie.";

} // namespace

std::span<const KeyRule> keyTable()
{
    using enum WindowKey;
    static const std::string blankFait = std::string(
        "Pause, comme le bouton pause, quand celui-ci est actif. "
        "Dans le titre, une case en cours de modification et les champs de la partie, elles s'écrivent ; dans "
        "le champ du carton et la saisie du boulier, elles restent à la fenêtre.");
    static const std::string cardFait =
        std::string("Ouvre « Vérifier un carton » : les numéros du carton, ou, une partie appliquée, ses lignes "
                    "séparées par « / » ou « * » et le numéro du carton ; un numéro commencé dans la saisie du "
                    "boulier y reste pour la fermeture. ")
        + EcritDansLesChamps;
    static const std::string winnerFait =
        std::string("« Gagnant » : confirme le gagnant que montre le verdict de « Vérifier un carton » "
                    "(« QUINE ! ») ; la partie passe à la double quine, puis au carton plein, puis se termine, et la "
                    "vérification se ferme. Sans verdict gagnant, elle va au contrôle qui a le focus. ")
        + EcritDansLesChamps;
    static const std::string repeatFait =
        std::string("Fait entendre de nouveau le dernier numéro sorti, si le son des numéros est coché ; rien "
                    "pendant que la boule tourne ni avant le premier numéro. Ne change rien au tirage. ")
        + EcritDansLesChamps;
    static const std::string hallFait =
        std::string("Ouvre ou referme « Écran de salle » ; avec un seul écran, rien ne s'ouvre et la bande au-dessus "
                    "de l'en-tête dit pourquoi. ")
        + EcritDansLesChamps;
    static const std::string partieFait =
        std::string("Ouvre la bande « Partie » sur le lot de la phase jouée : numéro de la partie, phase (Quine, "
                    "Double quine, Carton plein), un lot par phase et un tirage au sort entre joueurs (Alt+T) ; "
                    "Entrée l'applique, Échap la ferme sans rien changer. ")
        + EcritDansLesChamps;
    static const std::string drawOrderFait =
        std::string("Montre ou cache, sur les deux écrans, tous les numéros sortis dans leur ordre "
                    "(1. 34, 2. 7…) par-dessus le tableau ; Échap le cache aussi. ")
        + EcritDansLesChamps;
    static const KeyRule table[] = {
        {.key = Next,
         .keys = "Page Down (a remote's \"next\")",
         .does = "Play: the next number. With the options panel open and play disabled (the start of the "
                 "evening), closes the panel as \"Fermer\" does",
         .otherwise = "Play disabled, options closed: the focused control's (the board moves its current cell)",
         .inFields = ActsInFields,
         .touches = "Page suivante (« suivant » d'une télécommande)",
         .fait = "Numéro suivant, comme le bouton de lecture, quand celui-ci est actif ; au début de la soirée, "
                 "panneau des options ouvert, referme le panneau comme « Fermer ». Agit aussi dans un champ de "
                 "saisie.",
         .idle = WhenIdle::ToFocus,
         .inTextFields = true,
         .cageOnly = false},
        {.key = Right,
         .keys = "Right arrow",
         .does = "Play: the next number",
         .otherwise = "Play disabled: the focused control's (the board moves its current cell, a radio the choice)",
         .inFields = "The field's: it moves the cursor; the window's in the cage's entry",
         .touches = "Flèche droite",
         .fait = "Numéro suivant, comme le bouton de lecture, quand celui-ci est actif. Dans le titre, une case "
                 "en cours de modification et le champ du carton, elle déplace le curseur.",
         .idle = WhenIdle::ToFocus,
         .inTextFields = false,
         .cageOnly = false},
        {.key = Blank,
         .keys = "B, \".\" (a remote's \"blank screen\")",
         .does = "Pause",
         .otherwise = "Pause disabled: nothing",
         .inFields = LetterInFields,
         .touches = "B, point (.) (« écran noir » d'une télécommande)",
         .fait = blankFait.c_str(),
         .idle = WhenIdle::Swallowed,
         .inTextFields = false,
         .cageOnly = false},
        {.key = Pause,
         .keys = "Pause",
         .does = "Pause",
         .otherwise = "Pause disabled: nothing",
         .inFields = ActsInFields,
         .touches = "Pause",
         .fait = "Pause, comme le bouton pause, quand celui-ci est actif. Agit aussi dans un champ de saisie.",
         .idle = WhenIdle::Swallowed,
         .inTextFields = true,
         .cageOnly = false},
        {.key = FullScreen,
         .keys = "F11",
         .does = "Full screen, for the projector, and back",
         .otherwise = "Always acts",
         .inFields = ActsInFields,
         .touches = "F11",
         .fait = "Passe en plein écran, ou en sort. Agit aussi dans un champ de saisie.",
         .idle = WhenIdle::Swallowed,
         .inTextFields = true,
         .cageOnly = false},
        {.key = Present,
         .keys = "F5, Shift+F5 (a remote's \"slideshow\")",
         .does = "Full screen, for the projector",
         .otherwise = "Already in full screen: nothing",
         .inFields = ActsInFields,
         .touches = "F5, Maj+F5 (« diaporama » d'une télécommande)",
         .fait = "Passe en plein écran ; déjà en plein écran, rien. Agit aussi dans un champ de saisie.",
         .idle = WhenIdle::Swallowed,
         .inTextFields = true,
         .cageOnly = false},
        {.key = Escape,
         .keys = "Escape",
         .does = "Closes the partie band (applying nothing), else the card check (the cage's entry it lay over "
                 "comes back as it was), else the cage's entry, else hides the drawn order, else leaves full "
                 "screen",
         .otherwise = "Nothing to close: nothing",
         .inFields = "A board cell being edited takes it first, back to its old text; in the other fields it acts",
         .touches = "Échap",
         .fait = "Ferme la bande « Partie » sans rien appliquer, sinon « Vérifier un carton » (la saisie du "
                 "boulier qu'elle recouvrait revient telle quelle), sinon la bande du tirage au boulier, sinon "
                 "cache l'ordre du tirage, sinon quitte le plein écran. Une case en cours de modification la "
                 "prend d'abord : elle reprend son ancien texte.",
         .idle = WhenIdle::Swallowed,
         .inTextFields = false,
         .cageOnly = false},
        {.key = CardCheck,
         .keys = "V",
         .does = "\"Vérifier un carton\": opens the card check (the card's numbers; with a partie applied, its "
                 "lines separated by \"/\", or \"*\" and the card's number); a ball being typed in the cage's "
                 "entry stays there for when it closes",
         .otherwise = "Always acts",
         .inFields = LetterInFields,
         .touches = "V",
         .fait = cardFait.c_str(),
         .idle = WhenIdle::Swallowed,
         .inTextFields = false,
         .cageOnly = false},
        {.key = Repeat,
         .keys = "R",
         .does = "Says the latest number again",
         .otherwise = "Sound unticked, no number taken yet, or a ball turning: nothing",
         .inFields = LetterInFields,
         .touches = "R",
         .fait = repeatFait.c_str(),
         .idle = WhenIdle::Swallowed,
         .inTextFields = false,
         .cageOnly = false},
        {.key = Previous,
         .keys = "Page Up (a remote's \"previous\")",
         .does = "Says the latest number again, as R does",
         .otherwise = "Sound unticked, no number taken yet, or a ball turning: nothing",
         .inFields = ActsInFields,
         .touches = "Page précédente (« précédent » d'une télécommande)",
         .fait = "Fait entendre de nouveau le dernier numéro sorti, comme R. Agit aussi dans un champ de saisie.",
         .idle = WhenIdle::Swallowed,
         .inTextFields = true,
         .cageOnly = false},
        {.key = Digit,
         .keys = "0 to 9 (keyboard or keypad)",
         .does = "In a draw from the cage: the ball's number, typed into the cage's entry, which opens over the "
                 "header band; after a refusal the next digit replaces the refused text",
         .otherwise = "Outside a draw from the cage: the focused control's (on the board, a digit starts an edit "
                      "of the cell)",
         .inFields = "Typed in every field",
         .touches = "0 à 9 (clavier ou pavé numérique)",
         .fait = "En tirage au boulier, ouvre la bande de saisie avec ce chiffre ; après un refus, le chiffre "
                 "suivant remplace la saisie refusée. Hors du tirage au boulier, un chiffre tapé sur le tableau "
                 "commence la modification de la case. Dans un champ de saisie, il s'écrit.",
         .idle = WhenIdle::ToFocus,
         .inTextFields = false,
         .cageOnly = true},
        {.key = Enter,
         .keys = "Enter",
         .does = "In a draw from the cage: calls the ball typed in the cage's entry",
         .otherwise = "Entry closed: nothing; outside a draw from the cage: the focused control's",
         .inFields = "The field's: it calls the cage's ball, confirms the card, ends a board cell's edit",
         .touches = "Entrée",
         .fait = "En tirage au boulier, appelle la boule tapée. Dans un champ de saisie, c'est celle du champ : "
                 "elle appelle la boule, valide le carton, termine la modification d'une case.",
         .idle = WhenIdle::Swallowed,
         .inTextFields = false,
         .cageOnly = true},
        {.key = TakeBack,
         .keys = "Ctrl+Z",
         .does = "Takes the latest ball called from the cage back into the basket; right after \"Nouveau "
                 "tirage\", brings back the draw it discarded as it stood",
         .otherwise = "No ball called from the cage to take back and no draw to bring back, or a ball turning: "
                      "nothing",
         .inFields = "The title's and a board cell's own (undo); the window's in the card check's field and the "
                     "cage's entry",
         .touches = "Ctrl+Z",
         .fait = "En tirage au boulier, retire le dernier numéro appelé ; juste après « Nouveau tirage », "
                 "rétablit le tirage effacé tel qu'il était ; ailleurs, rien. Dans le titre et une case en cours "
                 "de modification, elle annule la frappe.",
         .idle = WhenIdle::Swallowed,
         .inTextFields = false,
         .cageOnly = false},
        {.key = HallScreen,
         .keys = "S",
         .does = "\"Écran de salle\": opens the hall's screen full screen on the other screen (the projector), or "
                 "closes it",
         .otherwise = "Only one screen: nothing opens, and the band over the header says why",
         .inFields = LetterInFields,
         .touches = "S",
         .fait = hallFait.c_str(),
         .idle = WhenIdle::Swallowed,
         .inTextFields = false,
         .cageOnly = false},
        {.key = Partie,
         .keys = "P",
         .does = "\"Partie\": opens the partie band on the lot of the phase played (the partie's number, the "
                 "phase, a lot for each phase, a lot drawn among claimants with Alt+T); Enter applies it, Escape "
                 "closes it",
         .otherwise = "Always acts",
         .inFields = LetterInFields,
         .touches = "P",
         .fait = partieFait.c_str(),
         .idle = WhenIdle::Swallowed,
         .inTextFields = false,
         .cageOnly = false},
        {.key = DrawOrder,
         .keys = "H",
         .does = "Shows every number drawn so far in its order (1. 34, 2. 7, …) over the board, on both screens, "
                 "or hides it",
         .otherwise = "Always acts",
         .inFields = LetterInFields,
         .touches = "H",
         .fait = drawOrderFait.c_str(),
         .idle = WhenIdle::Swallowed,
         .inTextFields = false,
         .cageOnly = false},
        {.key = Winner,
         .keys = "G",
         .does = "\"Gagnant\": confirms the winner the card check's verdict shows (\"QUINE !\"): the partie moves "
                 "on to the double quine, then the carton plein, then ends; the card check closes",
         .otherwise = "No winning verdict shown: the focused control's, as any letter (on the board, an edit of "
                      "the cell)",
         .inFields = LetterInFields,
         .touches = "G",
         .fait = winnerFait.c_str(),
         .idle = WhenIdle::ToFocus,
         .inTextFields = false,
         .cageOnly = false},
    };
    return table;
}

const KeyRule &ruleOf(WindowKey key)
{
    const std::span<const KeyRule> table = keyTable();
    const auto rule = std::find_if(table.begin(), table.end(), [key](const KeyRule &r) { return r.key == key; });
    Q_ASSERT(rule != table.end());
    return *rule;
}

QString keyTableMarkdown(KeyTableDetail detail)
{
    const bool rules = detail == KeyTableDetail::Rules;
    QStringList lines{rules ? QStringLiteral("| Keys | What they do | Otherwise | In a field |")
                            : QStringLiteral("| Keys | What they do |"),
                      rules ? QStringLiteral("|---|---|---|---|") : QStringLiteral("|---|---|")};
    for (const KeyRule &rule : keyTable()) {
        const QString keys = QString::fromUtf8(rule.keys);
        const QString does = QString::fromUtf8(rule.does);
        lines << (rules ? QStringLiteral("| %1 | %2 | %3 | %4 |")
                              .arg(keys, does, QString::fromUtf8(rule.otherwise), QString::fromUtf8(rule.inFields))
                        : QStringLiteral("| %1 | %2 |").arg(keys, does));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

namespace {

// French text as man(7) source: hyphens are not minus signs, the blank
// inside « » and before ":" and ";" never breaks a line, and each sentence
// starts a source line of its own.
QString roff(const char *text, bool sentences = false)
{
    QString out = QString::fromUtf8(text);
    if (sentences)
        out.replace(QStringLiteral(". "), QStringLiteral(".\n"));
    out.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    out.replace(QStringLiteral("« "), QStringLiteral("«\\ "));
    out.replace(QStringLiteral(" »"), QStringLiteral("\\ »"));
    out.replace(QStringLiteral(" :"), QStringLiteral("\\ :"));
    out.replace(QStringLiteral(" ;"), QStringLiteral("\\ ;"));
    return out;
}

} // namespace

QString keyTableManual()
{
    QStringList lines;
    for (const KeyRule &rule : keyTable())
        lines << QStringLiteral(".TP") << QStringLiteral(".B \"%1\"").arg(roff(rule.touches)) << roff(rule.fait, true);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

KeyFocus keyFocusOf(const QWidget *focus, const QWidget *cageEntry, const QWidget *cardField)
{
    if (focus && focus == cageEntry)
        return KeyFocus::CageEntry;
    if (focus && focus == cardField)
        return KeyFocus::CardField;
    return isEditingText(focus) ? KeyFocus::TextField : KeyFocus::Elsewhere;
}

bool cageEntryTakes(const QKeyEvent &event)
{
    return takesKey(CageEntryKeys, event);
}

bool cardFieldTakes(const QKeyEvent &event)
{
    return takesKey(CardFieldKeys, event);
}

KeyOwner keyOwnerOf(const QKeyEvent &event, KeyFocus focus, bool cageKeysLive)
{
    const WindowKey key = windowKeyOf(event);
    // A cage's key outside a draw from the cage is no key of the program's.
    const bool ours = key != WindowKey::None && !(ruleOf(key).cageOnly && !cageKeysLive);
    switch (focus) {
    case KeyFocus::CageEntry:
        if (cageEntryTakes(event))
            return KeyOwner::Focus;
        return ours ? KeyOwner::Window : KeyOwner::Nobody;
    case KeyFocus::CardField:
        if (cardFieldTakes(event))
            return KeyOwner::Focus;
        return ours ? KeyOwner::Window : KeyOwner::Nobody;
    case KeyFocus::TextField:
        // A text needs every character; the remote's keys type none.
        return ours && ruleOf(key).inTextFields ? KeyOwner::Window : KeyOwner::Focus;
    case KeyFocus::Elsewhere:
        break;
    }
    return ours ? KeyOwner::Window : KeyOwner::Focus;
}

bool isEditingText(const QWidget *focus)
{
    const auto *field = qobject_cast<const QLineEdit *>(focus);
    return field && !field->isReadOnly();
}

} // namespace kalvora::ui
