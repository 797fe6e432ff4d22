#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include "app/DialogFixture.h"
#include "ops/SheetPrint.h"

namespace {

using SheetPrinting = DialogFixture;

// File > Print opens the preview (never the system's print dialog): one page,
// drawn from the same layout as the PDF. The preview is looked at and closed
// as soon as it runs.
TEST_F(SheetPrinting, PrintShowsThePreviewOfOnePage) {
    EXPECT_TRUE(PrintingAvailable());
    EXPECT_TRUE(dlg().MenuCommand(ID_FILE_PRINT)->isEnabled());
    int pages = -1;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (preview == nullptr) return;
        shown = true;
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) pages = widget->pageCount();
        preview->reject();
    });
    dlg().MenuCommand(ID_FILE_PRINT)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(prompter_.shown.empty());
}

}  // namespace
