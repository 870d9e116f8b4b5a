#include "Unit1.h"

#include "ballrotation.h"
#include "ballview.h"
#include "boarddelegate.h"
#include "errorreport.h"
#include "numbersound.h"
#include "picturebutton.h"
#include "rectangleshape.h"
#include "stepedit.h"
#include "windowkeys.h"

#include <settings.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <limits>
#include <stdexcept>

TForm1 *Form1 = nullptr;

namespace {

constexpr int DesignWidth = 975;
constexpr int DesignHeight = 535;
constexpr QSize BallPanelSize(250, 218);
constexpr QSize OptionsPanelSize(561, 361);
// What a screen reader calls the ball until a number of the draw lands on it.
const QString BallName = QStringLiteral("Boule");

// Where each control of the options panel sits inside it: the one place
// these are written down.
struct Place
{
    const char *name;
    QRect rect;
};
constexpr Place OptionsPlaces[] = {
    {"Label6", {24, 8, 369, 25}},        // "Créer un nouveau tirage"
    {"Label5", {337, 40, 120, 17}},      // the hidden count snapshot
    {"Button1", {24, 44, 153, 29}},      // "Nouveau tirage"
    {"Edit3", {24, 96, 513, 22}},        // the title
    {"Label2", {24, 128, 369, 25}},      // "Options pour le tirage"
    {"RadioButton1", {25, 174, 176, 19}},
    {"RadioButton2", {225, 174, 200, 19}},
    {"Edit1", {29, 219, 100, 22}},       // display seconds
    {"Label7", {136, 224, 385, 17}},
    {"Edit2", {29, 259, 100, 22}},       // pause seconds
    {"Label8", {136, 264, 417, 17}},
    {"CheckBox1", {32, 296, 321, 19}},   // the sound box
    {"Button4", {465, 323, 80, 22}},     // "Fermer"
};

// What a screen reader says of a board cell after its number: the cell's
// colour on the board, in words.
constexpr char CellNotDrawn[] = "Numéro non tiré";
constexpr char CellDrawn[] = "Numéro tiré";
constexpr char CellLatest[] = "Dernier numéro tiré";

// A board cell's state, by its text (an edited cell is what its text says):
// the latest drawn number, another drawn number, or not drawn.
enum class CellState { NotDrawn, Drawn, Latest };

CellState cellState(const kalvora::LineList &drawn, const QTableWidgetItem *item)
{
    const std::string cell = item ? item->text().toStdString() : std::string();
    const int drawnCount = drawn.count();
    if (drawnCount > 0 && cell == drawn.at(drawnCount - 1))
        return CellState::Latest;
    return drawn.contains(cell) ? CellState::Drawn : CellState::NotDrawn;
}

QString toQt(const std::string &text)
{
    return QString::fromStdString(text);
}

// Sizes are in device-independent pixels; Qt's points are 1/72 inch.
void setPixelSize(QFont &font, qreal pixels)
{
    font.setPointSizeF(pixels * 72.0 / 96.0);
}

QFont fontOf(const QWidget *widget, qreal pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    setPixelSize(font, pixels);
    font.setWeight(weight);
    return font;
}

QFont arial(qreal pixels, QFont::Weight weight)
{
    QFont font(QStringLiteral("Arial"));
    setPixelSize(font, pixels);
    font.setWeight(weight);
    return font;
}

void setTextColor(QWidget *widget, QRgb color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(color));
    palette.setColor(QPalette::Text, QColor::fromRgba(color));
    widget->setPalette(palette);
}

QLabel *plainLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A mode radio that stays a Tab stop when it is not the selected one, so that
// Tab visits both radios in the panel's order. Qt keeps only the focused
// radio of an exclusive group in the Tab chain and drops the others from it
// at every focus-in; this puts them back.
class ModeRadioButton final : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QRadioButton::focusInEvent(event);
        for (QRadioButton *radio : parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            radio->setFocusPolicy(Qt::StrongFocus);
    }
};

// The header or the bottom band: a full-width strip of one colour, no outline.
RectangleShape *band(QRgb fill, QRgb stroke, float height, QWidget *parent, const char *objectName)
{
    auto *strip = new RectangleShape(parent);
    strip->setObjectName(QLatin1String(objectName));
    strip->setFill(QColor::fromRgba(fill));
    strip->setStroke(QColor::fromRgba(stroke), 0);
    strip->setFixedHeight(static_cast<int>(height));
    return strip;
}

// A band's controls side by side, 20 in from both ends.
QHBoxLayout *bandRow(QWidget *band)
{
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(0);
    return row;
}

// One of the bottom band's pictures, `width` wide, showing the SVG `name` of
// `size` x `size`.
PictureButton *pictureButton(const QString &name, qreal size, PictureButton::Fit fit, int width, QWidget *parent,
                             const char *objectName, const QString &accessibleName)
{
    auto *picture = new PictureButton(QStringLiteral(":/pictures/") + name + QStringLiteral(".svg"),
                                      QSizeF(size, size), fit, parent);
    picture->setObjectName(QLatin1String(objectName));
    picture->setFixedWidth(width);
    picture->setAccessibleName(accessibleName);
    return picture;
}

// A seconds field, "5" at start, with its "+" and "-".
StepEdit *secondsField(QWidget *parent, const char *objectName, const QString &accessibleName)
{
    auto *field = new StepEdit(QStringLiteral("5"), parent);
    field->setObjectName(QLatin1String(objectName));
    field->setFont(fontOf(field, 16));
    field->setAccessibleName(accessibleName);
    return field;
}

void setTimerRunning(QTimer *timer, bool running)
{
    // Enabling a running timer changes nothing: its ticks keep their pace.
    if (running && !timer->isActive())
        timer->start();
    else if (!running && timer->isActive())
        timer->stop();
}

} // namespace

TForm1::TForm1(std::unique_ptr<kalvora::RandomSource> random, QWidget *parent)
    : QWidget(parent)
    , m_random(random ? std::move(random) : std::make_unique<kalvora::KernelRandom>())
    , m_seq(*m_random)
    , Memo1(m_seq.basket().drawn())
    , Memo2(m_seq.basket().pool())
    , Memo3(m_seq.basket().basket())
    , m_programDir(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kalvora 90 - V1.0"));
    // A ready image, made from the icon's SVG at build time.
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon48.png")));
    // The window keeps its designed size unless maximised; where the edges
    // cannot be locked, the design size is the smallest it gets.
    setMinimumSize(DesignWidth, DesignHeight);
    resize(DesignWidth, DesignHeight);

    createControls();
    connectHandlers();

    runGuarded([this] { FormCreate(); });
    // The first layout pass comes before anything is painted.
    layout()->activate();
    runGuarded([this] { FormResize(); });
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
    // A board cell still being edited commits its text while the controls
    // are destroyed, after this window's own part is gone: the board must
    // not call back into it then.
    disconnect(StringGrid1->model(), nullptr, this, nullptr);
}

void TForm1::createControls()
{
    auto *bands = new QVBoxLayout(this);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);

    // Creation order is drawing order: later siblings lie above earlier ones.
    createBoardArea();
    createHeader();
    createBottomBand();

    bands->addWidget(Rectangle4);
    bands->addWidget(Panel1, 1);
    bands->addWidget(Rectangle3);

    MediaPlayer1 = new NumberSound(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));

    createOptionsPanel();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timerauto = new QTimer(this);
    Timerauto->setObjectName(QStringLiteral("Timerauto"));
    Timerauto->setInterval(1000);
}

void TForm1::createBoardArea()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    Rectangle5 = new RectangleShape(Panel1);
    Rectangle5->setObjectName(QStringLiteral("Rectangle5"));
    Rectangle5->setFill(QColor::fromRgba(Colors::White));
    Rectangle5->setStroke(QColor::fromRgba(Colors::Black), 0);
    Rectangle5->setGeometry(625, 202, 152, 111);

    Rectangle7 = new RectangleShape(Rectangle5);
    Rectangle7->setObjectName(QStringLiteral("Rectangle7"));
    Rectangle7->setStroke(QColor::fromRgba(Colors::Blue), 1);
    Rectangle7->setCornerRadius(3);
    Rectangle7->setGeometry(16, 16, 50, 50);

    StringGrid1 = new QTableWidget(BoardLayout::Rows, BoardLayout::Columns, Panel1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("Tableau des numéros"));
    StringGrid1->setGeometry(10, 64, 513, 380);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setFont(arial(40, QFont::Normal));
    StringGrid1->setItemDelegate(new BoardDelegate(
        [this](QPainter &canvas, int column, const QRectF &bounds, int row) {
            StringGrid1DrawColumnCell(canvas, column, bounds, row);
        },
        StringGrid1));
    for (int column = 0; column < BoardLayout::Columns; ++column)
        StringGrid1->setColumnWidth(column, 50);
    for (int row = 0; row < BoardLayout::Rows; ++row)
        StringGrid1->setRowHeight(row, 40);

    Rectangle8 = new RectangleShape(Panel1);
    Rectangle8->setObjectName(QStringLiteral("Rectangle8"));
    Rectangle8->setFill(QColor::fromRgba(Colors::White));
    Rectangle8->setStroke(QColor::fromRgba(Colors::Gold), 4);
    Rectangle8->setRoundCaps(true);
    Rectangle8->setCornerRadius(20);
    Rectangle8->setGeometry(QRect(QPoint(264, 24), BallPanelSize));

    Viewport3D1 = new BallView(Rectangle8);
    Viewport3D1->setObjectName(QStringLiteral("Viewport3D1"));
    Viewport3D1->setGeometry(15, 15, 217, 193);
    Viewport3D1->setAccessibleName(BallName);

    FloatAnimation1 = new BallRotation(Viewport3D1, this);
    FloatAnimation1->setObjectName(QStringLiteral("FloatAnimation1"));
}

void TForm1::createHeader()
{
    Rectangle4 = band(Colors::DarkRed, Colors::White, BoardLayout::HeaderHeight, this, "Rectangle4");
    auto *row = bandRow(Rectangle4);

    Label4 = plainLabel(QStringLiteral("KALVORA - TIRAGE N°1"), Rectangle4, "Label4");
    Label4->setFont(fontOf(Label4, 26, QFont::Bold));
    setTextColor(Label4, Colors::White);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setWordWrap(true);
    Label4->setMinimumWidth(1);
    Label4->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    Image4 = new PictureButton(QStringLiteral(":/pictures/logo.svg"), QSizeF(400, 88),
                               PictureButton::Fit::ScaleToFit, Rectangle4);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setFixedWidth(400);
    Image4->setCursor(Qt::ArrowCursor);
    Image4->setAccessibleName(QStringLiteral("Logo Kalvora"));

    row->addWidget(Image4);
    row->addWidget(Label4, 1);
}

void TForm1::createBottomBand()
{
    Rectangle3 = band(Colors::Brown, Colors::Black, BoardLayout::BottomHeight, this, "Rectangle3");

    Image1 = pictureButton(QStringLiteral("play"), 40, PictureButton::Fit::Natural, 40, Rectangle3, "Image1",
                           QStringLiteral("Tirer le numéro suivant"));
    Image1->setEnabled(false);
    Image2 = pictureButton(QStringLiteral("pause"), 40, PictureButton::Fit::ScaleToFit, 40, Rectangle3, "Image2",
                           QStringLiteral("Pause du tirage automatique"));
    Image2->setEnabled(false);
    Image3 = pictureButton(QStringLiteral("options"), 36, PictureButton::Fit::ScaleToFit, 50, Rectangle3, "Image3",
                           QStringLiteral("Options du tirage"));

    Label3 = plainLabel(QStringLiteral("TIRAGE"), Rectangle3, "Label3");
    Label3->setFont(arial(22, QFont::Black));
    setTextColor(Label3, Colors::White);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label3->setWordWrap(true);
    Label3->setFixedWidth(417);
    // No accessible name of its own: a screen reader reads the text itself
    // ("Reste dans le panier 89 numéros") and hears each change of it.
    Label3->setAccessibleDescription(QStringLiteral("État du tirage"));

    auto *row = bandRow(Rectangle3);
    row->addWidget(Image3);
    row->addStretch(1);
    row->addWidget(Label3);
    row->addWidget(Image2);
    row->addSpacing(10);
    row->addWidget(Image1);
}

void TForm1::createOptionsPanel()
{
    Rectangle9 = new RectangleShape(this);
    Rectangle9->setObjectName(QStringLiteral("Rectangle9"));
    Rectangle9->setFill(QColor::fromRgba(Colors::White));
    Rectangle9->setStroke(QColor::fromRgba(Colors::OptionsOutline), 3);
    Rectangle9->setGeometry(QRect(QPoint(72, 184), OptionsPanelSize));
    // The panel is white whatever the platform's colours are.
    // Its labels are black, and dimmed like the fields when disabled.
    QPalette light = Rectangle9->palette();
    const QColor dimmed = light.color(QPalette::Disabled, QPalette::WindowText);
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
    light.setColor(QPalette::Window, Qt::white);
    Rectangle9->setPalette(light);

    Button1 = new QPushButton(QStringLiteral("Nouveau tirage"), Rectangle9);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(fontOf(Button1, 16));
    setTextColor(Button1, Colors::Black);
    Button1->setCursor(Qt::PointingHandCursor);
    Button1->setToolTip(QStringLiteral("Cette action effacera les données du tirage en cours."));

    Button4 = new QPushButton(QStringLiteral("Fermer"), Rectangle9);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setCursor(Qt::PointingHandCursor);

    RadioButton1 = new ModeRadioButton(QStringLiteral("Tirage automatique"), Rectangle9);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setFont(fontOf(RadioButton1, 16));
    RadioButton1->setChecked(true);

    RadioButton2 = new ModeRadioButton(QStringLiteral("Tirage manuel"), Rectangle9);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setFont(fontOf(RadioButton2, 16));

    Label5 = plainLabel(QStringLiteral("Label5"), Rectangle9, "Label5");
    Label5->hide();

    Edit1 = secondsField(Rectangle9, "Edit1", QStringLiteral("Temps d'affichage en secondes"));
    EditButton1 = Edit1->plusButton();
    EditButton1->setObjectName(QStringLiteral("EditButton1"));
    EditButton1->setAccessibleName(QStringLiteral("Augmenter le temps d'affichage"));
    EditButton2 = Edit1->minusButton();
    EditButton2->setObjectName(QStringLiteral("EditButton2"));
    EditButton2->setAccessibleName(QStringLiteral("Diminuer le temps d'affichage"));

    Edit2 = secondsField(Rectangle9, "Edit2", QStringLiteral("Temps de pause en secondes"));
    EditButton3 = Edit2->plusButton();
    EditButton3->setObjectName(QStringLiteral("EditButton3"));
    EditButton3->setAccessibleName(QStringLiteral("Augmenter le temps de pause"));
    EditButton4 = Edit2->minusButton();
    EditButton4->setObjectName(QStringLiteral("EditButton4"));
    EditButton4->setAccessibleName(QStringLiteral("Diminuer le temps de pause"));

    QFont heading = fontOf(Rectangle9, 18, QFont::Bold);
    heading.setItalic(true);
    heading.setUnderline(true);

    Label2 = plainLabel(QStringLiteral("Options pour le tirage"), Rectangle9, "Label2");
    Label2->setFont(heading);
    setTextColor(Label2, Colors::Blue);

    Label6 = plainLabel(QStringLiteral("Créer un nouveau tirage"), Rectangle9, "Label6");
    Label6->setFont(heading);
    setTextColor(Label6, Colors::Blue);

    Edit3 = new QLineEdit(Rectangle9);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setPlaceholderText(QStringLiteral("Titre pour le tirage (Exemple : Kalvora - Tirage N°1)."));
    Edit3->setAccessibleName(QStringLiteral("Titre pour le tirage"));
    // A title has no length limit (QLineEdit would cut a paste at 32767).
    Edit3->setMaxLength(std::numeric_limits<int>::max());
    Edit3->installEventFilter(this);

    Label7 = plainLabel(QStringLiteral("Temps d'affichage en secondes du dernier numéro tiré."), Rectangle9, "Label7");

    Label8 = plainLabel(QStringLiteral("Temps de pause en secondes entre 2 numéros. (Tirage automatique)"), Rectangle9,
                        "Label8");

    CheckBox1 = new QCheckBox(QStringLiteral("Lire le son du numéro"), Rectangle9);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFont(fontOf(CheckBox1, 16));
    CheckBox1->setChecked(true);

    for (const Place &place : OptionsPlaces)
        Rectangle9->findChild<QWidget *>(QLatin1String(place.name), Qt::FindDirectChildrenOnly)->setGeometry(place.rect);

    setTabOrder(Button1, Button4);
    setTabOrder(Button4, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, CheckBox1);
}

void TForm1::connectHandlers()
{
    connect(Image1, &PictureButton::clicked, this, guarded(&TForm1::Button2Click));
    connect(Image2, &PictureButton::clicked, this, guarded(&TForm1::Image2Click));
    connect(Image3, &PictureButton::clicked, this, guarded(&TForm1::Image3Click));
    connect(Button1, &QPushButton::clicked, this, guarded(&TForm1::Button1Click));
    connect(Button4, &QPushButton::clicked, this, guarded(&TForm1::Button4Click));
    connect(RadioButton1, &QRadioButton::clicked, this, guarded(&TForm1::RadioButton1Click));
    connect(RadioButton2, &QRadioButton::clicked, this, guarded(&TForm1::RadioButton2Click));
    connect(EditButton1, &QToolButton::clicked, this, guarded(&TForm1::EditButton1Click));
    connect(EditButton2, &QToolButton::clicked, this, guarded(&TForm1::EditButton2Click));
    connect(EditButton3, &QToolButton::clicked, this, guarded(&TForm1::EditButton3Click));
    connect(EditButton4, &QToolButton::clicked, this, guarded(&TForm1::EditButton4Click));
    connect(Timer1, &QTimer::timeout, this, guarded(&TForm1::Timer1Timer));
    connect(Timerauto, &QTimer::timeout, this, guarded(&TForm1::TimerautoTimer));
    connect(FloatAnimation1, &BallRotation::finished, this, guarded(&TForm1::FloatAnimation1Finish));
    // A cell the operator edits is described again by its new text.
    connect(StringGrid1->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
                    return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                        describeBoardCell(StringGrid1->item(row, column));
            });
}

void TForm1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Opening the audio output is the dearest step of start-up; it waits
    // until the first frame is on screen. The output then stays open, so
    // every voice starts as promptly.
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        QTimer::singleShot(0, this, [this] { MediaPlayer1->openOutput(); });
    }
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runGuarded([this] { FormResize(); });
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every key the window gets passes its platform window first, before the
    // focused control sees it. Installing again changes nothing.
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit3 && event->type() == QEvent::KeyRelease)
        runGuarded([this] { Edit3KeyUp(); });
    if (event->type() == QEvent::KeyPress && watched == windowHandle()
        && windowKeyPressed(*static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TForm1::windowKeyPressed(const QKeyEvent &event)
{
    // A picture that is disabled, or text being typed, leaves the key to the
    // focused control: the title field and a board cell being edited keep
    // every key, the board moves its current cell, a button its focus.
    switch (windowKeyOf(event)) {
    case WindowKey::Play:
        if (!Image1->isEnabled() || isEditingText(focusWidget()))
            return false;
        runGuarded([this] { Button2Click(); });
        return true;
    case WindowKey::Pause:
        if (!Image2->isEnabled() || isEditingText(focusWidget()))
            return false;
        runGuarded([this] { Image2Click(); });
        return true;
    case WindowKey::FullScreen:
        // The maximised flag stays in the state under the full screen, so
        // leaving it gives back the maximised or the normal window.
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        return true;
    case WindowKey::Escape:
    case WindowKey::None:
        break;
    }
    return false;
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Escape comes here only when the focused control had no use for it (a
    // board cell being edited takes it back to its old text first).
    if (isFullScreen() && windowKeyOf(*event) == WindowKey::Escape) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::FormCreate()
{
    Viewport3D1->setBackgroundColor(QColor::fromRgba(Colors::ViewBackground));
    Rectangle7->setFill(QColor::fromRgba(Colors::Gold));
    fillBoard();
    // Automatic mode, the drawn list cleared, the ball panel hidden, then the
    // first new draw.
    m_seq.startUp();
    repaintBoard();
}

void TForm1::fillBoard()
{
    // Nine rows of ten: column c holds c+1, 1(c+1), ..., 8(c+1); the last
    // column holds the tens 10 to 90.
    for (int i = 1; i <= 9; ++i) {
        StringGrid1->setItem(0, i - 1, new QTableWidgetItem(QString::number(i)));
        for (int row = 1; row <= 8; ++row)
            StringGrid1->setItem(row, i - 1, new QTableWidgetItem(QString::number(row) + QString::number(i)));
    }
    for (int i = 1; i <= 9; ++i)
        StringGrid1->setItem(i - 1, 9, new QTableWidgetItem(QString::number(10 * i)));
    for (int row = 0; row < BoardLayout::Rows; ++row)
        for (int column = 0; column < BoardLayout::Columns; ++column)
            StringGrid1->item(row, column)->setTextAlignment(Qt::AlignCenter);
}

void TForm1::repaintBoard()
{
    describeBoardCells();
    StringGrid1->viewport()->update();
}

void TForm1::describeBoardCells()
{
    for (int row = 0; row < BoardLayout::Rows; ++row)
        for (int column = 0; column < BoardLayout::Columns; ++column)
            describeBoardCell(StringGrid1->item(row, column));
}

void TForm1::describeBoardCell(QTableWidgetItem *item)
{
    if (!item)
        return;
    // The same state the board paints.
    const char *state = CellNotDrawn;
    switch (cellState(Memo1, item)) {
    case CellState::NotDrawn:
        break;
    case CellState::Drawn:
        state = CellDrawn;
        break;
    case CellState::Latest:
        state = CellLatest;
        break;
    }
    const QString description = QString::fromUtf8(state);
    // Only a change reaches the view and the screen reader.
    if (item->data(Qt::AccessibleDescriptionRole).toString() != description)
        item->setData(Qt::AccessibleDescriptionRole, description);
}

void TForm1::applyControls()
{
    const kalvora::Controls &c = m_seq.controls();
    Image1->setEnabled(c.playEnabled);
    Image2->setEnabled(c.pauseEnabled);
    Rectangle9->setVisible(c.optionsShown);
    Rectangle8->setVisible(c.ballShown);
    Viewport3D1->setText(toQt(c.ballText));
    // A new draw has drawn nothing yet; the turning "?" keeps the name of the
    // latest number, still gold on the board, and so tells nothing new. (Qt
    // tells screen readers of every setAccessibleName, even to the same name.)
    if (Memo1.isEmpty() && Viewport3D1->accessibleName() != BallName)
        Viewport3D1->setAccessibleName(BallName);
    setTimerRunning(Timer1, c.displayRunning);
    setTimerRunning(Timerauto, c.pauseRunning);
    Label3->setText(toQt(c.status));
    Label5->setText(toQt(c.snapshot));
}

void TForm1::NouveauTirage()
{
    m_seq.clearDraw();
    repaintBoard();
}

void TForm1::Button1Click()
{
    m_seq.newDraw();
    repaintBoard();
}

void TForm1::Button2Click()
{
    m_seq.play(RadioButton1->isChecked());
    FloatAnimation1->start();
}

void TForm1::TirageAuto()
{
    m_seq.startAutoReveal();
    FloatAnimation1->start();
}

void TForm1::FloatAnimation1Finish()
{
    const QString number = toQt(m_seq.finishReveal());
    Viewport3D1->setText(number);
    if (CheckBox1->isChecked()) {
        MediaPlayer1->setFileName(NumberSound::soundPath(m_programDir, number));
        MediaPlayer1->play();
    }
    m_seq.finishTake();
    Viewport3D1->setAccessibleName(QStringLiteral("Numéro tiré : ") + number);
    // Brings back the top-left number if the operator edited that cell.
    QTableWidgetItem *topLeft = StringGrid1->item(0, 0);
    if (topLeft->text() != QLatin1String("1"))
        topLeft->setText(QStringLiteral("1"));
    repaintBoard();
}

void TForm1::Timer1Timer()
{
    m_seq.displayTick(kalvora::toInteger(Edit1->text().toStdString()));
}

void TForm1::TimerautoTimer()
{
    if (m_seq.pauseTick(kalvora::toInteger(Edit2->text().toStdString())))
        TirageAuto();
}

void TForm1::Image2Click()
{
    m_seq.pause();
}

void TForm1::Image3Click()
{
    m_seq.openOptions();
}

void TForm1::Button4Click()
{
    m_seq.closeOptions();
}

void TForm1::RadioButton1Click()
{
    Edit2->setEnabled(true);
    Label8->setEnabled(true);
}

void TForm1::RadioButton2Click()
{
    Edit2->setEnabled(false);
    Label8->setEnabled(false);
}

void TForm1::stepSetting(QLineEdit *field, bool up)
{
    const int value = kalvora::toInteger(field->text().toStdString());
    const int stepped = up ? kalvora::stepUp(value) : kalvora::stepDown(value);
    field->setText(QString::number(stepped));
}

void TForm1::EditButton1Click()
{
    stepSetting(Edit1, true);
}

void TForm1::EditButton2Click()
{
    stepSetting(Edit1, false);
}

void TForm1::EditButton3Click()
{
    stepSetting(Edit2, true);
}

void TForm1::EditButton4Click()
{
    stepSetting(Edit2, false);
}

void TForm1::Edit3KeyUp()
{
    Label4->setText(Edit3->text());
}

void TForm1::FormResize()
{
    const float width = static_cast<float>(this->width());
    const float height = static_cast<float>(this->height()) - BoardLayout::HeaderHeight - BoardLayout::BottomHeight;
    m_layout = BoardLayout::compute(width, height, QSizeF(Rectangle8->size()), QSizeF(Rectangle9->size()));

    Rectangle5->setGeometry(m_layout.background.toRect());
    StringGrid1->setGeometry(m_layout.board.toRect());
    Rectangle7->setGeometry(m_layout.frame.toRect());

    CellHeight = m_layout.cellHeight;
    for (int column = 0; column < BoardLayout::Columns; ++column)
        StringGrid1->setColumnWidth(column, BoardLayout::edge(m_layout.columnWidth, column + 1)
                                                - BoardLayout::edge(m_layout.columnWidth, column));
    for (int row = 0; row < BoardLayout::Rows; ++row)
        StringGrid1->setRowHeight(row, BoardLayout::edge(CellHeight, row + 1) - BoardLayout::edge(CellHeight, row));
    StringGrid1->setFont(arial(clampTextSize(CellHeight), QFont::Normal));

    Rectangle8->move(m_layout.ballPanel.toPoint());
    Rectangle9->move(m_layout.optionsPanel.toPoint());
}

void TForm1::StringGrid1DrawColumnCell(QPainter &canvas, int column, const QRectF &bounds, int row)
{
    QFont font = QApplication::font();
    setPixelSize(font, clampTextSize(CellHeight - 20));
    font.setBold(false);

    QColor background = QColor::fromRgba(Colors::CellGrey);
    QColor text = QColor::fromRgba(Colors::SlateGrey);

    const QTableWidgetItem *item = StringGrid1->item(row, column);
    switch (cellState(Memo1, item)) {
    case CellState::NotDrawn:
        break;
    case CellState::Drawn:
        font.setBold(true);
        background = QColor::fromRgba(Colors::Blue);
        text = QColor::fromRgba(Colors::White);
        break;
    case CellState::Latest:
        font.setBold(true);
        background = QColor::fromRgba(Colors::Gold);
        text = QColor::fromRgba(Colors::Black);
        break;
    }

    canvas.fillRect(bounds, background);
    canvas.setFont(font);
    canvas.setPen(text);
    canvas.drawText(bounds, Qt::AlignCenter | Qt::TextWordWrap, item ? item->text() : QString());
}

void TForm1::reportError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AbortError &) {
        // Dropped silently.
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Erreur inconnue"));
    }
}

void TForm1::showError(const QString &message)
{
    showErrorBox(this, message);
}
