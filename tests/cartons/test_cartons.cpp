// kalvora90-cartons from the command line, read back as a person and a
// program would: the PDF's text layer (pdftotext, from poppler-utils), a
// page rendered (pdftoppm) and read by OCR (tesseract), against the cards
// the engine works out for the same code and number.

#include "cardsheet.h"
#include "cartonswindow.h"
#include "planchecheck.h"
#include <engine/series.h>
#include <engine/seriescode.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <vector>

using kalvora::Card;
using kalvora::CardNumber;

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A finished process, however long it takes; the ctest timeout stops a hung one.
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

Outcome cartons(const QStringList &arguments)
{
    return run(QStringLiteral(KALVORA_CARTONS_PROGRAM), arguments);
}

const kalvora::SeriesCode &testCode()
{
    static const kalvora::SeriesCode code = *kalvora::parseSeriesCode("JXDZAWRK").code;
    return code;
}

// What pdftotext reads on each page, word by word with its place (-bbox):
// each card by its number, each number put in the cell of the grid it sits
// in (the sheet's own geometry), so that a number in the wrong column or
// line reads as another card.
std::vector<std::map<std::string, Card>> readPages(const QString &pdf)
{
    const Outcome text = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    static const QRegularExpression pageStart(QStringLiteral("<page width="));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double Millimetres = 25.4 / 72; // per point
    std::vector<std::map<std::string, Card>> pages;
    QStringList pageTexts = text.out.split(pageStart);
    pageTexts.removeFirst(); // what comes before the first page
    for (const QString &page : pageTexts) {
        std::array<std::string, kalvora::PlancheCards> numbers;
        std::array<Card, kalvora::PlancheCards> cards{};
        QString previous;
        for (auto match = word.globalMatch(page); match.hasNext();) {
            const auto found = match.next();
            const QPointF centre((found.captured(1).toDouble() + found.captured(3).toDouble()) / 2 * Millimetres,
                (found.captured(2).toDouble() + found.captured(4).toDouble()) / 2 * Millimetres);
            const QString value = found.captured(5);
            int slot = -1;
            for (int k = 0; k < kalvora::PlancheCards; ++k)
                if (cardSlotMillimetres(k).contains(centre))
                    slot = k;
            if (slot < 0) {
                ADD_FAILURE() << "\"" << value.toStdString() << "\" outside the cards";
                continue;
            }
            const QRectF grid = cardGridMillimetres(slot);
            if (previous == QStringLiteral("n°"))
                numbers[static_cast<std::size_t>(slot)] = value.toStdString();
            else if (grid.contains(centre)) {
                const int column = static_cast<int>((centre.x() - grid.left()) / grid.width() * kalvora::CardColumns);
                const int line = static_cast<int>((centre.y() - grid.top()) / grid.height() * kalvora::CardLines);
                cards[static_cast<std::size_t>(slot)].cells[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)] = value.toInt();
            }
            previous = value;
        }
        std::map<std::string, Card> byNumber;
        for (std::size_t k = 0; k < cards.size(); ++k)
            if (!numbers[k].empty())
                byNumber[numbers[k]] = cards[k];
        pages.push_back(byNumber);
    }
    return pages;
}

class CartonsPdf : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString path(const char *name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    QStringList filesWritten() const { return QDir(m_folder.path()).entryList(QDir::Files); }

private:
    QTemporaryDir m_folder;
};

} // namespace

// Card 3 as the text layer holds it is card 3 as the engine works it out,
// with its number, the series code and the title beside it.
TEST_F(CartonsPdf, theTextLayerHoldsCardThreeAsTheGeneratorGivesIt)
{
    const Outcome printed = cartons({QStringLiteral("--serie"), QString::fromStdString(testCode().text()),
        QStringLiteral("--titre"), QStringLiteral("Loto du comité"), path("cartons.pdf")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_EQ(printed.out, QString()) << "a code given is not printed again";
    EXPECT_EQ(filesWritten(), QStringList{QStringLiteral("cartons.pdf")}) << "one PDF and nothing else";

    const auto pages = readPages(path("cartons.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    const std::string third = CardNumber(3).text();
    ASSERT_EQ(pages[0].count(third), 1u) << "no card " << third << " on the page";
    EXPECT_EQ(pages[0].at(third).lines(), kalvora::seriesCardLines(testCode(), CardNumber(3)));
    EXPECT_EQ(pages[0].at(third), kalvora::Series(testCode()).card(CardNumber(3)));
    const Outcome text = run(QStringLiteral("pdftotext"), {path("cartons.pdf"), QStringLiteral("-")});
    EXPECT_EQ(text.out.count(QStringLiteral("Série JXDZAWRK")), 6);
    EXPECT_EQ(text.out.count(QStringLiteral("Loto du comité")), 6);
}

// The rendered page read by OCR shows card 3's numbers, line by line: each
// line's cells are cut out of the grid (inside its rules) and set side by
// side on white, as a person reads them across the line.
TEST_F(CartonsPdf, aRenderedPageShowsCardThreesNumbersToOcr)
{
    ASSERT_EQ(cartons({QStringLiteral("--serie"), QString::fromStdString(testCode().text()), path("cartons.pdf")}).exitCode, 0);
    constexpr int Dpi = 200;
    const Outcome rendered = run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"),
        QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
        path("cartons.pdf"), path("page")});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err.toStdString();
    const QImage page(path("page.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 210 / 25.4 * Dpi, 2) << "not A4 portrait";
    EXPECT_NEAR(page.height(), 297 / 25.4 * Dpi, 2) << "not A4 portrait";

    const double px = Dpi / 25.4;
    const QRectF grid = cardGridMillimetres(2);
    const double cellWidth = grid.width() / kalvora::CardColumns * px;
    const double cellHeight = grid.height() / kalvora::CardLines * px;
    const auto expected = kalvora::seriesCardLines(testCode(), CardNumber(3));
    for (int line = 0; line < kalvora::CardLines; ++line) {
        QImage strip(static_cast<int>(cellWidth * kalvora::CardColumns * 1.2), static_cast<int>(cellHeight), QImage::Format_RGB32);
        strip.fill(Qt::white);
        QPainter painter(&strip);
        for (int column = 0; column < kalvora::CardColumns; ++column) {
            const QRectF cell(grid.left() * px + column * cellWidth, grid.top() * px + line * cellHeight, cellWidth, cellHeight);
            const QRect inside = cell.adjusted(0.12 * cellWidth, 0.1 * cellHeight, -0.12 * cellWidth, -0.1 * cellHeight).toRect();
            painter.drawImage(QPointF(column * cellWidth * 1.2 + 0.12 * cellWidth, 0.1 * cellHeight), page.copy(inside));
        }
        painter.end();
        const QString stripFile = path("line.png");
        ASSERT_TRUE(strip.save(stripFile));
        const Outcome ocr = run(QStringLiteral("tesseract"), {stripFile, QStringLiteral("-"), QStringLiteral("--psm"), QStringLiteral("7"),
            QStringLiteral("-c"), QStringLiteral("tessedit_char_whitelist=0123456789 ")});
        ASSERT_EQ(ocr.exitCode, 0) << ocr.err.toStdString();
        std::vector<int> read;
        for (const QString &word : ocr.out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            read.push_back(word.toInt());
        const auto &want = expected[static_cast<std::size_t>(line)];
        EXPECT_EQ(read, std::vector<int>(want.begin(), want.end())) << "line " << line + 1 << " read as \"" << ocr.out.trimmed().toStdString() << "\"";
    }
}

// 100 planches: 100 pages, each planche the engine's and holding 1 to 90
// once; the same code twice gives the same cards.
TEST_F(CartonsPdf, aHundredPlanchesTwiceGiveTheSameHundredValidPages)
{
    const QString code = QString::fromStdString(testCode().text());
    for (const char *name : {"first.pdf", "second.pdf"}) {
        const Outcome printed = cartons({QStringLiteral("--serie"), code, QStringLiteral("--planches"), QStringLiteral("100"), path(name)});
        ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    }
    const auto first = readPages(path("first.pdf"));
    const auto second = readPages(path("second.pdf"));
    ASSERT_EQ(first.size(), 100u);
    EXPECT_EQ(first, second);
    kalvora::Series series(testCode());
    for (int p = 1; p <= 100; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const auto &page = first[static_cast<std::size_t>(p - 1)];
        ASSERT_EQ(page.size(), 6u);
        std::array<int, 91> seen{};
        for (int k = 0; k < kalvora::PlancheCards; ++k) {
            const CardNumber number((p - 1) * kalvora::PlancheCards + k + 1);
            ASSERT_EQ(page.count(number.text()), 1u) << "no card " << number.text();
            EXPECT_EQ(page.at(number.text()), series.card(number));
            for (const auto &line : page.at(number.text()).cells)
                for (int n : line)
                    seen[static_cast<std::size_t>(n)] += n != 0;
        }
        for (int n = 1; n <= 90; ++n)
            EXPECT_EQ(seen[static_cast<std::size_t>(n)], 1) << n;
        EXPECT_EQ(kalvora::test::plancheFault(series.planche(p)), "");
    }
}

// Without --serie, a new code on standard output, and the PDF holds its cards.
TEST_F(CartonsPdf, withoutACodeANewSeriesIsDrawnAndItsCodePrinted)
{
    const Outcome printed = cartons({path("new.pdf")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const auto entry = kalvora::parseSeriesCode(printed.out.trimmed().toStdString());
    ASSERT_TRUE(entry.valid()) << "stdout: " << printed.out.toStdString();
    EXPECT_TRUE(printed.out.endsWith(QLatin1Char('\n')));
    const auto pages = readPages(path("new.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at(CardNumber(1).text()).lines(), kalvora::seriesCardLines(*entry.code, CardNumber(1)));
}

// A bad code or argument: a French reason on stderr, a non-zero status and
// no file.
TEST_F(CartonsPdf, badArgumentsAreRefusedWithTheReasonAndWriteNothing)
{
    const QString good = QString::fromStdString(testCode().text());
    QString mistyped = good;
    mistyped[2] = mistyped[2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    struct Case {
        QStringList arguments;
        const char *reason;
    };
    const Case cases[] = {
        {{QStringLiteral("--serie"), mistyped, QStringLiteral("out.pdf")}, "caractère de contrôle ne correspond pas"},
        {{QStringLiteral("--serie"), QStringLiteral("ABCD"), QStringLiteral("out.pdf")}, "un code de série a 8 caractères"},
        {{QStringLiteral("--serie"), QStringLiteral("ABCDEFG0"), QStringLiteral("out.pdf")}, "« 0 » n'est pas un caractère"},
        {{QStringLiteral("--serie")}, "il manque la valeur de --serie"},
        {{QStringLiteral("--planches"), QStringLiteral("0"), QStringLiteral("out.pdf")}, "le nombre de planches va de 1 à 1000"},
        {{QStringLiteral("--planches"), QStringLiteral("1001"), QStringLiteral("out.pdf")}, "le nombre de planches va de 1 à 1000"},
        {{QStringLiteral("--planches"), QStringLiteral("dix"), QStringLiteral("out.pdf")}, "« dix » planches"},
        {{QStringLiteral("--couleur"), QStringLiteral("out.pdf")}, "option inconnue « --couleur »"},
        {{QStringLiteral("--titre"), QStringLiteral("Loto")}, "il manque le fichier PDF à écrire"},
        {{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}, "un seul fichier PDF à la fois"},
    };
    for (const Case &c : cases) {
        QStringList arguments;
        for (const QString &argument : c.arguments)
            arguments << (argument.endsWith(QLatin1String(".pdf")) ? path(argument.toLatin1().constData()) : argument);
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome refused = cartons(arguments);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(c.reason))) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("usage : kalvora90-cartons"))) << refused.err.toStdString();
        EXPECT_EQ(refused.out, QString());
        EXPECT_EQ(filesWritten(), QStringList());
    }
    // A file that cannot be written: the reason, status 1, nothing left.
    const Outcome unwritable = cartons({QStringLiteral("--serie"), good, path("missing-folder/out.pdf")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("impossible d'écrire"))) << unwritable.err.toStdString();
    EXPECT_EQ(filesWritten(), QStringList());
}

// The window: a mistyped code is refused with the reason and writes
// nothing; an empty code draws a new series, shown in the field, and
// "Enregistrer le PDF" writes that series' planches.
TEST_F(CartonsPdf, theWindowRefusesAMistypedCodeAndSavesANewSeries)
{
    int argc = 1;
    char name[] = "test_cartons";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    CartonsWindow window;
    window.show();
    auto *code = window.findChild<QLineEdit *>(QStringLiteral("seriesCode"));
    auto *planches = window.findChild<QSpinBox *>(QStringLiteral("planches"));
    auto *file = window.findChild<QLineEdit *>(QStringLiteral("pdfFile"));
    auto *save = window.findChild<QPushButton *>(QStringLiteral("savePdf"));
    auto *status = window.findChild<QLabel *>(QStringLiteral("status"));
    ASSERT_TRUE(code && planches && file && save && status);

    QString mistyped = QString::fromStdString(testCode().text());
    mistyped[0] = QLatin1Char('K');
    code->setText(mistyped);
    file->setText(path("window.pdf"));
    save->click();
    EXPECT_TRUE(status->text().contains(QStringLiteral("caractère de contrôle"))) << status->text().toStdString();
    EXPECT_EQ(filesWritten(), QStringList());

    code->clear();
    planches->setValue(2);
    save->click();
    const auto entry = kalvora::parseSeriesCode(code->text().toStdString());
    ASSERT_TRUE(entry.valid()) << "the field shows " << code->text().toStdString();
    EXPECT_TRUE(status->text().contains(code->text())) << status->text().toStdString();
    const auto pages = readPages(path("window.pdf"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].at(CardNumber(12).text()), kalvora::Series(*entry.code).card(CardNumber(12)));
}
