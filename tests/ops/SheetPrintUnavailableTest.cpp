#include <QAction>

#include "app/DialogFixture.h"
#include "ops/SheetPrint.h"

namespace {

using SheetPrinting = DialogFixture;

// A build without Qt's print support says so: File > Print is disabled and
// its tooltip tells why; the command, reached anyway, says it too.
TEST_F(SheetPrinting, PrintIsDisabledAndSaysPrintingIsNotAvailable) {
    EXPECT_FALSE(PrintingAvailable());
    QAction* print = dlg().MenuCommand(ID_FILE_PRINT);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(print->toolTip(), LoadString(IDS_PRINT_UNAVAILABLE));
    dlg().OnCommand(ID_FILE_PRINT);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, LoadString(IDS_PRINT_UNAVAILABLE));
}

}  // namespace
