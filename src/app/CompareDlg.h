#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "model/SettingsDocument.h"
#include "ops/Comparison.h"
#include "settings/SettingsImage.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// Settings side by side: every setting the window shows, then the bytes no
// control shows where they differ, with a value column for each image. A row
// whose values are not all the same is marked; the filter shows those alone.
class CompareDlg : public QDialog {
    Q_OBJECT

public:
    // `columns` in the order shown, the window's first; `sameText` is the
    // line above the table when nothing differs.
    // With `takeFrom` (a column other than the window's), each setting that
    // differs between the window and that column can be checked and taken
    // into the window: the dialog then ends accepted, with the choice.
    CompareDlg(QWidget* parent, const QString& title, const std::vector<CompareColumn>& columns,
               const QString& sameText, int takeFrom = -1);

    // --- taking settings into the window ---
    // The checked settings (one of a group checks the whole group).
    std::vector<model::Setting> Chosen() const;
    // The row of `setting`, -1 when it has none.
    int RowOf(model::Setting setting) const;
    void SetChosen(model::Setting setting, bool chosen);
    // Take all was pressed: every settings byte, those no setting owns too.
    bool TakesAll() const { return m_takesAll; }
    QPushButton* TakeChosenButton() const { return m_takeChosen; }
    QPushButton* TakeAllButton() const { return m_takeAll; }

    // The rows shown, tab-separated, the header row first; lines end in '\n'.
    QString TableText() const;
    // TableText to the clipboard.
    void CopyTable();
    // Shows only the differing rows, or all.
    void ShowDifferencesOnly(bool only);
    int DifferingRows() const { return m_differing; }

    QTableWidget* Table() const { return m_table; }
    QCheckBox* Filter() const { return m_filter; }
    QLabel* Summary() const { return m_summary; }
    QPushButton* CopyButton() const { return m_copy; }
    QPushButton* CloseButton() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill(const std::vector<CompareColumn>& columns);
    void OfferTake(const std::vector<CompareColumn>& columns, int takeFrom);
    void OnCheckChanged(QTableWidgetItem* item);
    // As large as the table wants, never larger than the screen's work area.
    void FitToScreen();

    QLabel* m_summary = nullptr;
    QCheckBox* m_filter = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_takeNote = nullptr;
    QPushButton* m_takeChosen = nullptr;
    QPushButton* m_takeAll = nullptr;
    bool m_takesAll = false;
    bool m_checking = false;      // a group's checks being set together
    std::vector<bool> m_differs;  // per row
    std::vector<int> m_settingOf;  // per row: its model::Setting, -1 for a byte no setting owns
    int m_differing = 0;
};
