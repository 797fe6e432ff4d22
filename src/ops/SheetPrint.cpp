/*
 * Shows the sheet in a modal print preview, drawing it again through DrawSheet whenever the
 * preview asks for its page.
 */
#include "ops/SheetPrint.h"

#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "settings/SettingRows.h"

bool PrintingAvailable() { return true; }

void PreviewSheet(QWidget* owner, const SheetContent& content) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpSheetPage(printer, QLocale::system());
    printer.setDocName(SheetHeading(content.image, content.fileName, content.when).constFirst());
    QPrintPreviewDialog preview(&printer, owner);
    // Drawn anew for the paper chosen in the preview's page set-up.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&content](QPrinter* target) { DrawSheet(*target, content); });
    // Blocks until the preview closes, so the printer and the captured content outlive every
    // repaint.
    preview.exec();
}
