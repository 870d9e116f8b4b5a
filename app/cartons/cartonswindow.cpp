#include "cartonswindow.h"

#include "cardsheet.h"
#include "cartonsoptions.h"
#include <engine/series.h>

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

namespace {

template<typename Widget>
Widget *named(Widget *widget, const char *objectName, const QString &accessibleName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(accessibleName);
    return widget;
}

} // namespace

CartonsWindow::CartonsWindow(QWidget *parent)
    : QWidget(parent),
      m_codeField(named(new QLineEdit(this), "seriesCode", QStringLiteral("Code de la série"))),
      m_newCodeButton(named(new QPushButton(QStringLiteral("Nouvelle série"), this), "newSeries", QStringLiteral("Nouvelle série"))),
      m_planchesField(named(new QSpinBox(this), "planches", QStringLiteral("Nombre de planches"))),
      m_titleField(named(new QLineEdit(this), "title", QStringLiteral("Titre"))),
      m_fileField(named(new QLineEdit(this), "pdfFile", QStringLiteral("Fichier PDF"))),
      m_chooseButton(named(new QPushButton(QStringLiteral("Choisir…"), this), "chooseFile", QStringLiteral("Choisir le fichier"))),
      m_printButton(named(new QPushButton(QStringLiteral("Imprimer"), this), "print", QStringLiteral("Imprimer"))),
      m_saveButton(named(new QPushButton(QStringLiteral("Enregistrer le PDF"), this), "savePdf", QStringLiteral("Enregistrer le PDF"))),
      m_status(named(new QLabel(this), "status", QStringLiteral("État")))
{
    setWindowTitle(QStringLiteral("Kalvora 90 — Cartons"));
    m_codeField->setPlaceholderText(QStringLiteral("vide : une nouvelle série"));
    m_codeField->setMaxLength(12);
    m_planchesField->setRange(1, kalvora::SeriesMaxPlanches);
    m_planchesField->setSuffix(QStringLiteral(" (6 cartons chacune)"));
    m_titleField->setPlaceholderText(QStringLiteral("par exemple : Loto du comité des fêtes"));
    m_fileField->setText(QDir::home().filePath(QStringLiteral("cartons.pdf")));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_saveButton->setDefault(true);

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_codeField, 1);
    codeRow->addWidget(m_newCodeButton);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileField, 1);
    fileRow->addWidget(m_chooseButton);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Code de la série"), codeRow);
    form->addRow(QStringLiteral("Planches"), m_planchesField);
    form->addRow(QStringLiteral("Titre"), m_titleField);
    form->addRow(QStringLiteral("Fichier PDF"), fileRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_saveButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(560, 260);

    connect(m_newCodeButton, &QPushButton::clicked, this, &CartonsWindow::newSeries);
    connect(m_chooseButton, &QPushButton::clicked, this, &CartonsWindow::chooseFile);
    connect(m_saveButton, &QPushButton::clicked, this, &CartonsWindow::savePdf);
    connect(m_printButton, &QPushButton::clicked, this, &CartonsWindow::print);
}

void CartonsWindow::tell(const QString &text, bool refused)
{
    m_status->setText(text);
    m_status->setStyleSheet(refused ? QStringLiteral("color: #B00020;") : QString());
}

void CartonsWindow::newSeries()
{
    try {
        m_codeField->setText(QString::fromStdString(kalvora::SeriesCode::fresh().text()));
        tell(QStringLiteral("Nouvelle série %1 : notez ce code, il sert à vérifier les cartons.").arg(m_codeField->text()), false);
    } catch (const std::exception &error) {
        tell(QString::fromUtf8(error.what()), true);
    }
}

std::optional<kalvora::SeriesCode> CartonsWindow::seriesToPrint()
{
    if (m_codeField->text().trimmed().isEmpty())
        newSeries();
    const auto entry = kalvora::parseSeriesCode(m_codeField->text().toStdString());
    if (!entry.valid()) {
        tell(QStringLiteral("Code de série refusé : %1.").arg(seriesCodeRefusal(entry)), true);
        m_codeField->setFocus();
        return std::nullopt;
    }
    m_codeField->setText(QString::fromStdString(entry.code->text()));
    return entry.code;
}

void CartonsWindow::chooseFile()
{
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer les cartons"),
        m_fileField->text(), QStringLiteral("PDF (*.pdf)"));
    if (!chosen.isEmpty())
        m_fileField->setText(chosen);
}

void CartonsWindow::savePdf()
{
    const auto code = seriesToPrint();
    if (!code)
        return;
    const QString path = m_fileField->text().trimmed();
    if (path.isEmpty()) {
        tell(QStringLiteral("Choisissez le fichier PDF à écrire."), true);
        return;
    }
    const CardSheetJob job{.code = *code, .planches = m_planchesField->value(), .title = m_titleField->text()};
    if (const QString failed = writeCardSheetsPdf(path, job); !failed.isEmpty()) {
        tell(QStringLiteral("Rien n'est écrit : %1.").arg(failed), true);
        return;
    }
    tell(QStringLiteral("Enregistré : %1 planches (%2 cartons) de la série %3 dans %4. Notez le code : il sert à "
                        "vérifier les cartons.")
             .arg(job.planches)
             .arg(job.planches * kalvora::PlancheCards)
             .arg(m_codeField->text(), path),
        false);
}

void CartonsWindow::print()
{
    const auto code = seriesToPrint();
    if (!code)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QStringLiteral("Cartons %1").arg(m_codeField->text()));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CardSheetJob job{.code = *code, .planches = m_planchesField->value(), .title = m_titleField->text()};
    if (const QString failed = paintCardSheets(printer, job); !failed.isEmpty()) {
        tell(QStringLiteral("Impression impossible : %1.").arg(failed), true);
        return;
    }
    tell(QStringLiteral("Envoyé à l'imprimante : %1 planches de la série %2.").arg(job.planches).arg(m_codeField->text()), false);
}
