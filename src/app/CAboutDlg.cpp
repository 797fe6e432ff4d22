/*
 * Builds the about box from its form and puts the version into the label's placeholder;
 * ApplyDialogUnits runs last, once the dialog's font is set.
 */
#include "app/CAboutDlg.h"

#include "app/DialogUnits.h"
#include "app/Version.h"
#include "ui_CAboutDlg.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(new Ui::CAboutDlg) {
    m_ui->setupUi(this);
    m_ui->version->setText(m_ui->version->text().arg(QStringLiteral(TAVRIN_VERSION)));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font = DialogFont();
    font.setPointSize(9);
    setFont(font);
    ApplyDialogUnits(this);
}

// Ui::CAboutDlg is complete here, as the unique_ptr's delete requires.
CAboutDlg::~CAboutDlg() = default;
