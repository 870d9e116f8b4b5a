#pragma once

// The printer's window: the series (a code typed, or a new one), how many
// planches, the title printed on every card and the PDF file; "Enregistrer
// le PDF" writes the file, "Imprimer" sends the same pages to a printer.

#include <QWidget>

#include <optional>

#include <engine/seriescode.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class CartonsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CartonsWindow(QWidget *parent = nullptr);

private:
    // The typed code, or a new one put in the field; none (and the reason
    // shown) when the typed code is refused.
    std::optional<kalvora::SeriesCode> seriesToPrint();
    void newSeries();
    void chooseFile();
    void savePdf();
    void print();
    void tell(const QString &text, bool refused);

    QLineEdit *m_codeField;
    QPushButton *m_newCodeButton;
    QSpinBox *m_planchesField;
    QLineEdit *m_titleField;
    QLineEdit *m_fileField;
    QPushButton *m_chooseButton;
    QPushButton *m_printButton;
    QPushButton *m_saveButton;
    QLabel *m_status;
};
