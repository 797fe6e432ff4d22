#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "settings/SettingsImage.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// One column of values: whose settings, under what heading.
struct CompareColumn {
    QString header;
    SettingsImage image;
};

// Settings side by side: every setting the window shows, then the bytes no
// control shows where they differ, with a value column for each image. A row
// whose values are not all the same is marked; the filter shows those alone.
class CompareDlg : public QDialog {
    Q_OBJECT

public:
    // `columns` in the order shown, the window's first; `sameText` is the
    // line above the table when nothing differs.
    CompareDlg(QWidget* parent, const QString& title, const std::vector<CompareColumn>& columns,
               const QString& sameText);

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

private:
    void Fill(const std::vector<CompareColumn>& columns);
    // As large as the table wants, never larger than the screen's work area.
    void FitToScreen();

    QLabel* m_summary = nullptr;
    QCheckBox* m_filter = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_close = nullptr;
    std::vector<bool> m_differs;  // per row
    int m_differing = 0;
};
