#include "testingdrawwindow.h"

#include <QCoreApplication>

#include <optional>

namespace {

// Searches all levels below `parent` for a child that has both this type and this name, so a
// control that is renamed or changes its class is no longer found. In builds that keep asserts,
// the run then stops here and prints the missing name.
template<typename Control>
Control *childNamed(const QObject *parent, const char *objectName)
{
    auto *control = parent->findChild<Control *>(QLatin1String(objectName));
    Q_ASSERT_X(control, "TestingDrawWindow", objectName);
    return control;
}

} // namespace

// An empty folder falls back on applicationDirPath(), which needs the application object to exist
// already.
TestingDrawWindow::TestingDrawWindow(std::unique_ptr<kalvora::RandomSource> random, QString programFolder)
    : TestingDrawWindow(std::move(random),
                        std::make_unique<NumberSound>(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                              : programFolder))
{
}

TestingDrawWindow::TestingDrawWindow(std::unique_ptr<kalvora::RandomSource> random,
                                     std::unique_ptr<kalvora::Voice> voice)
    : DrawWindow(std::move(random), std::move(voice))
    , boardArea(m_boardArea)
    , boardBackground(m_boardBackground)
    , boardFrame(m_boardFrame)
    , numberBoard(m_board)
    , ballPanel(m_ballPanel)
    , ballView(childNamed<BallView>(m_ballPanel, "ballView"))
    , ballRotation(childNamed<BallRotation>(m_ballPanel, "ballRotation"))
    , headerBand(m_headerBand)
    , headerTitle(childNamed<QLabel>(m_headerBand, "headerTitle"))
    , logo(childNamed<PictureButton>(m_headerBand, "logo"))
    , bottomBand(m_bottomBand)
    , playPicture(childNamed<PictureButton>(m_bottomBand, "playPicture"))
    , pausePicture(childNamed<PictureButton>(m_bottomBand, "pausePicture"))
    , optionsPicture(childNamed<PictureButton>(m_bottomBand, "optionsPicture"))
    , statusText(childNamed<QLabel>(m_bottomBand, "statusText"))
    , lastNumbers(childNamed<LastNumbers>(m_bottomBand, "lastNumbers"))
    , optionsPanel(m_optionsPanel)
    , newDrawButton(childNamed<QPushButton>(m_optionsPanel, "newDrawButton"))
    , closeButton(childNamed<QPushButton>(m_optionsPanel, "closeButton"))
    , automaticRadio(childNamed<QRadioButton>(m_optionsPanel, "automaticRadio"))
    , manualRadio(childNamed<QRadioButton>(m_optionsPanel, "manualRadio"))
    , cageRadio(childNamed<QRadioButton>(m_optionsPanel, "cageRadio"))
    , displaySecondsField(childNamed<SecondsField>(m_optionsPanel, "displaySecondsField"))
    , displayPlusButton(childNamed<StepButton>(displaySecondsField, "displayPlusButton"))
    , displayMinusButton(childNamed<StepButton>(displaySecondsField, "displayMinusButton"))
    , pauseSecondsField(childNamed<SecondsField>(m_optionsPanel, "pauseSecondsField"))
    , pausePlusButton(childNamed<StepButton>(pauseSecondsField, "pausePlusButton"))
    , pauseMinusButton(childNamed<StepButton>(pauseSecondsField, "pauseMinusButton"))
    , optionsHeading(childNamed<QLabel>(m_optionsPanel, "optionsHeading"))
    , newDrawHeading(childNamed<QLabel>(m_optionsPanel, "newDrawHeading"))
    , titleField(childNamed<QLineEdit>(m_optionsPanel, "titleField"))
    , displaySecondsLabel(childNamed<QLabel>(m_optionsPanel, "displaySecondsLabel"))
    , pauseSecondsLabel(childNamed<QLabel>(m_optionsPanel, "pauseSecondsLabel"))
    , soundBox(childNamed<QCheckBox>(m_optionsPanel, "soundBox"))
    , cardCheckButton(childNamed<QPushButton>(m_optionsPanel, "cardCheckButton"))
    , hallScreenButton(childNamed<QPushButton>(m_optionsPanel, "hallScreenButton"))
    , noticeBand(m_noticeBand)
    , hallScreenMessage(childNamed<QLabel>(m_noticeBand, "hallScreenMessage"))
    , noticeCloseButton(childNamed<QPushButton>(m_noticeBand, "noticeCloseButton"))
    , displayCountdown(m_displayCountdown)
    , pauseCountdown(m_pauseCountdown)
    , cardCheckPanel(m_cardPanel)
    , cardField(childNamed<QLineEdit>(m_cardPanel, "cardField"))
    , cardCloseButton(childNamed<QPushButton>(m_cardPanel, "cardCloseButton"))
    , cardVerdict(childNamed<QLabel>(m_cardPanel, "cardVerdict"))
    , cageBand(m_cageBand)
    , cageField(childNamed<QLineEdit>(m_cageBand, "cageField"))
    , takeBackButton(childNamed<QPushButton>(m_cageBand, "takeBackButton"))
    , cageCloseButton(childNamed<QPushButton>(m_cageBand, "cageCloseButton"))
    , cageAnswer(childNamed<QLabel>(m_cageBand, "cageAnswer"))
    , pointerTimer(childNamed<QTimer>(m_pointerHider, "pointerTimer"))
    , hallScreen(m_hallScreen)
    , drawnList(m_draw.basket().drawn())
    , basket(m_draw.basket().basket())
{
}

QString TestingDrawWindow::latestNumber() const
{
    const std::optional<int> latest = m_draw.basket().latest();
    return latest ? QString::number(*latest) : QString();
}
