/*
 * Shows settings images side by side in a table and, where asked, lets the user choose settings to
 * take from one of them into the first. The constructor builds the widgets, Fill makes the rows,
 * and OfferTake then adds check boxes to rows that already exist. m_differs and m_settingOf are
 * indexed by table row, so the rows must keep the order Fill gave them. The dialog changes no
 * image: it ends accepted, with the choice left in m_takesAll or in the check marks that Chosen
 * reads.
 */
#include "app/CompareDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <set>

#include "app/CorvanDlg.h"
#include "app/DialogUnits.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "settings/SettingRows.h"

namespace {

// The values of image v stand in column kFirstValue + v: image 0 in column 3, image 1 in column 4.
enum Column { kMark, kSection, kSetting, kFirstValue };

// A title bar and borders, until the window system tells the real ones.
const QMargins kFrameEstimate(8, 31, 8, 8);

// The smallest size the user can make it.
const QSize kSmallest(320, 240);

// Setting the flags outright also drops the user-checkable flag that a new item has by default.
// OfferTake gives it back to the marks it offers, and the other methods take that flag as the sign
// that a row can be taken.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The setting a row of SettingRows shows; -1 for none (the ID).
int SettingOfControl(int control) {
    // A search through the settings' ranges for the one whose control this is; the first match
    // wins.
    for (const model::SettingRange& range : model::SettingRanges()) {
        if (CorvanDlg::ControlOf(range.setting) == control)
            return static_cast<int>(range.setting);
    }
    return -1;
}

// A row as Fill collects it, before any table item exists. Rows for single bytes keep shows at -1
// and an empty section.
struct Row {
    int shows = -1;  // the model::Setting shown; -1 for none
    QString section;
    QString setting;
    QStringList values;
    bool differs = false;  // in its bytes, whether or not the texts show it
};

}  // namespace

CompareDlg::CompareDlg(QWidget* parent, const QString& title,
                       const std::vector<CompareColumn>& columns, const QString& sameText,
                       int takeFrom)
    : QDialog(parent) {
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Set before the children are made and measured: the row height, the bold font in Fill and the
    // sizes in FitToScreen all come from it.
    QFont font = DialogFont();
    font.setPointSize(9);
    setFont(font);
    setSizeGripEnabled(true);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_filter = new QCheckBox(LoadString(IDS_COMPARE_FILTER), this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("table"));
    m_copy = new QPushButton(LoadString(IDS_COMPARE_COPY), this);
    m_copy->setObjectName(QStringLiteral("copy"));
    // Push buttons in a dialog are auto-default, so one with the focus would take Enter. With that
    // off here and on the take buttons, Enter stays with Close.
    m_copy->setAutoDefault(false);
    m_close = new QPushButton(LoadString(IDS_COMPARE_CLOSE), this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setDefault(true);

    // Column 0 is the side that receives, so it cannot be the source as well. With two columns
    // only takeFrom 1 offers taking; 0, a negative number or 2 gives a plain comparison.
    const bool take = takeFrom > 0 && takeFrom < static_cast<int>(columns.size());
    auto* buttons = new QHBoxLayout;
    if (take) {
        m_takeNote = new QLabel(
            LoadString(IDS_TAKE_NOTE).arg(columns[static_cast<std::size_t>(takeFrom)].header),
            this);
        m_takeNote->setObjectName(QStringLiteral("takeNote"));
        m_takeNote->setWordWrap(true);
        m_takeChosen = new QPushButton(LoadString(IDS_TAKE_CHOSEN), this);
        m_takeChosen->setObjectName(QStringLiteral("takeChosen"));
        m_takeChosen->setAutoDefault(false);
        m_takeAll = new QPushButton(LoadString(IDS_TAKE_ALL), this);
        m_takeAll->setObjectName(QStringLiteral("takeAll"));
        m_takeAll->setAutoDefault(false);
        buttons->addWidget(m_takeChosen);
        buttons->addWidget(m_takeAll);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    if (m_takeNote != nullptr)
        layout->addWidget(m_takeNote);
    layout->addWidget(m_filter);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    // Tab would otherwise follow the order of creation, where Copy and Close come before the take
    // buttons. Each call puts its second widget after its first, so the chain has to be built from
    // front to back.
    setTabOrder(m_filter, m_table);
    if (take) {
        setTabOrder(m_table, m_takeChosen);
        setTabOrder(m_takeChosen, m_takeAll);
        setTabOrder(m_takeAll, m_copy);
    } else {
        setTabOrder(m_table, m_copy);
    }
    setTabOrder(m_copy, m_close);

    // A table to read, not to edit: the arrows move from row to row and
    // cell to cell, Tab goes on to the buttons.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    // Rows as close as a list's: more of the table on the screen.
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setAccessibleName(LoadString(IDS_COMPARE_TABLE_NAME));

    // Fill comes before the rest: OfferTake needs its items and m_settingOf, and the summary needs
    // m_differing.
    Fill(columns);
    if (take)
        OfferTake(columns, takeFrom);
    // The count is of rows, bytes without a setting included: two settings and one such byte that
    // differ make 3.
    m_summary->setText(m_differing == 0 ? sameText : LoadString(IDS_COMPARE_COUNT).arg(m_differing));
    m_table->setAccessibleDescription(m_summary->text());
    // The arrows start from the first row; nothing is selected before they do.
    if (m_table->rowCount() > 0) {
        m_table->selectionModel()->setCurrentIndex(m_table->model()->index(0, kSetting), QItemSelectionModel::NoUpdate);
    }

    connect(m_filter, &QCheckBox::toggled, this, &CompareDlg::ShowDifferencesOnly);
    connect(m_copy, &QPushButton::clicked, this, &CompareDlg::CopyTable);
    connect(m_close, &QPushButton::clicked, this, &CompareDlg::reject);
    m_filter->setFocus();
    // Last, because the size depends on the cell texts, the bold rows and the summary's text.
    FitToScreen();
}

// Collects all rows first and fills the table afterwards, as the number of byte rows is known only
// once the images have been compared. The settings come first, in the order of SettingRows, then
// the bytes by rising offset.
void CompareDlg::Fill(const std::vector<CompareColumn>& columns) {
    std::vector<Row> rows;
    std::vector<std::vector<SettingRow>> described;
    for (const CompareColumn& column : columns) described.push_back(SettingRows(column.image));
    if (!described.empty()) {
        // Row i has to mean the same setting in every image's list: the lists are matched by index
        // alone, with the first one's length as the limit.
        for (std::size_t i = 0; i < described.front().size(); ++i) {
            // The ID names the governor (a file's is the window's when read
            // as Open reads it); it is no setting to compare.
            if (described.front()[i].control == IDC_DEVICE_ID) continue;
            std::vector<SettingRow> across;
            for (const auto& rowsOf : described) across.push_back(rowsOf[i]);
            Row row{SettingOfControl(described.front()[i].control), described.front()[i].group,
                    described.front()[i].label, ShownApart(across)};
            // Comparing with the first image is enough for any number of them: if all equal the
            // first, they equal each other. For raw values 5, 5, 7 the third one marks the row.
            row.differs = std::any_of(across.begin(), across.end(), [&](const SettingRow& r) {
                return r.raw != across.front().raw;
            });
            rows.push_back(row);
        }
    }
    // The bytes no control shows, where any two of the images differ in them.
    std::set<std::size_t> bytes;
    // Each pair is compared once: for three images 0-1, 0-2 and 1-2. A byte that differs only in
    // the third image turns up in two of the pairs, and the set keeps it as one row.
    for (std::size_t a = 0; a < columns.size(); ++a) {
        for (std::size_t b = a + 1; b < columns.size(); ++b) {
            for (std::size_t offset : UnshownDifferences(columns[a].image, columns[b].image)) bytes.insert(offset);
        }
    }
    for (std::size_t offset : bytes) {
        Row row;
        for (const CompareColumn& column : columns) {
            const SettingRow byte = ByteRow(column.image, offset);
            row.setting = byte.label;
            row.values << byte.Shown();
        }
        // Only differing bytes get here, so there is nothing to compare again.
        row.differs = true;
        rows.push_back(row);
    }

    QStringList headers{LoadString(IDS_COMPARE_COLUMN_MARK), LoadString(IDS_COMPARE_COLUMN_SECTION),
                        LoadString(IDS_COMPARE_COLUMN_SETTING)};
    for (const CompareColumn& column : columns) headers << column.header;
    m_table->setColumnCount(static_cast<int>(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setRowCount(static_cast<int>(rows.size()));
    // Both vectors get one entry per table row here and are filled in the loop below, in step with
    // the items.
    m_differs.assign(rows.size(), false);
    m_settingOf.assign(rows.size(), -1);
    m_differing = 0;
    QFont bold = font();
    bold.setBold(true);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const bool differs = row.differs;
        m_differs[r] = differs;
        m_settingOf[r] = row.shows;
        if (differs) ++m_differing;
        // Marked in words as well as by the sign: a screen reader says which.
        QTableWidgetItem* mark = Cell(differs ? LoadString(IDS_COMPARE_MARK) : QString());
        mark->setData(Qt::AccessibleTextRole, LoadString(differs ? IDS_COMPARE_DIFFERS : IDS_COMPARE_SAME));
        mark->setTextAlignment(Qt::AlignCenter);
        const int at = static_cast<int>(r);
        m_table->setItem(at, kMark, mark);
        m_table->setItem(at, kSection, Cell(row.section));
        m_table->setItem(at, kSetting, Cell(row.setting));
        // Each row needs a value for every image: the loop for bold below, the tool tips and
        // TableText use the item of every column without a check for null.
        for (int v = 0; v < row.values.size(); ++v) m_table->setItem(at, kFirstValue + v, Cell(row.values[v]));
        if (differs) {
            for (int c = 0; c < m_table->columnCount(); ++c) m_table->item(at, c)->setFont(bold);
        }
    }
}

// Puts an unchecked box on each row whose setting has another value in the source than in the
// window, and connects the take buttons. Expects Fill to have run and takeFrom to be a valid
// column, which the constructor checks.
void CompareDlg::OfferTake(const std::vector<CompareColumn>& columns, int takeFrom) {
    const SettingsImage& window = columns.front().image;
    const SettingsImage& source = columns[static_cast<std::size_t>(takeFrom)].image;

    for (int r = 0; r < m_table->rowCount(); ++r) {
        const int setting = m_settingOf[static_cast<std::size_t>(r)];
        if (setting < 0)
            continue;  // a byte no setting owns: Take all only
        const auto s = static_cast<model::Setting>(setting);
        // An equal setting gets no box, even when it belongs to a group with a differing one;
        // OnCheckChanged then passes over it.
        if (model::ValueOf(window, s) == model::ValueOf(source, s))
            continue;
        QTableWidgetItem* mark = m_table->item(r, kMark);
        mark->setFlags(mark->flags() | Qt::ItemIsUserCheckable);
        mark->setCheckState(Qt::Unchecked);
        const std::vector<model::Setting> group = model::TakenWith(s);
        if (group.size() > 1) {
            QStringList names;
            for (model::Setting member : group) {
                // A group member that has no row is left out of the tool tip's names.
                const int row = RowOf(member);
                if (row >= 0)
                    names << m_table->item(row, kSetting)->text();
            }
            const QString together =
                LoadString(IDS_TAKE_GROUPED).arg(names.join(QStringLiteral(", ")));
            for (int c = 0; c < m_table->columnCount(); ++c)
                m_table->item(r, c)->setToolTip(together);
        }
    }
    // Anything differing at all, bytes no setting owns included.
    m_takeAll->setEnabled(!window.SameSettings(source));
    // Nothing is checked yet; OnCheckChanged enables the button with the first choice.
    m_takeChosen->setEnabled(false);
    // Connected only now, so that the flags, boxes and tool tips set above do not each call
    // OnCheckChanged.
    connect(m_table, &QTableWidget::itemChanged, this, &CompareDlg::OnCheckChanged);
    // Space checks the current row, wherever in it the arrows are.
    m_table->installEventFilter(this);
    connect(m_takeChosen, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_takeAll, &QPushButton::clicked, this, [this] {
        // Set before accept(), so that whatever accept() calls already finds it. Take chosen
        // leaves it alone, which is how the two are told apart.
        m_takesAll = true;
        accept();
    });
}

// itemChanged comes for any change to any cell, hence the tests for the mark column and the
// checkable flag. m_checking turns away the signals this method causes itself: if rows 3 and 7
// belong together, checking 3 checks 7, and the signal from 7 returns at once.
void CompareDlg::OnCheckChanged(QTableWidgetItem* item) {
    if (m_checking || item->column() != kMark || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const int setting = m_settingOf[static_cast<std::size_t>(item->row())];
    if (setting < 0)
        return;
    // The settings that belong together are checked together.
    m_checking = true;
    for (model::Setting member : model::TakenWith(static_cast<model::Setting>(setting))) {
        const int row = RowOf(member);
        QTableWidgetItem* mark = row >= 0 ? m_table->item(row, kMark) : nullptr;
        if (mark != nullptr && (mark->flags() & Qt::ItemIsUserCheckable))
            mark->setCheckState(item->checkState());
    }
    m_checking = false;
    // Asked once the whole group is set, so unchecking the last group disables the button again.
    m_takeChosen->setEnabled(!Chosen().empty());
}

bool CompareDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier &&
        m_table->currentRow() >= 0) {
        QTableWidgetItem* mark = m_table->item(m_table->currentRow(), kMark);
        if (mark->flags() & Qt::ItemIsUserCheckable) {
            // Goes through itemChanged, so the rest of the group follows as it does for a click.
            mark->setCheckState(mark->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        // Handled even where the row has no box. Passed on with the mark cell current, the key
        // would make the table toggle the box a second time and undo the first.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Finds hidden rows too, as the filter leaves m_settingOf alone. A setting without a row gives -1,
// which callers must test before using it as an index.
int CompareDlg::RowOf(model::Setting setting) const {
    for (std::size_t r = 0; r < m_settingOf.size(); ++r) {
        if (m_settingOf[r] == static_cast<int>(setting))
            return static_cast<int>(r);
    }
    return -1;
}

// The checked settings in table order. Take all checks no box, so after it this list may well be
// empty: m_takesAll has to be looked at first.
std::vector<model::Setting> CompareDlg::Chosen() const {
    std::vector<model::Setting> chosen;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        const QTableWidgetItem* mark = m_table->item(r, kMark);
        const int setting = m_settingOf[static_cast<std::size_t>(r)];
        if (setting >= 0 && (mark->flags() & Qt::ItemIsUserCheckable) &&
            mark->checkState() == Qt::Checked) {
            chosen.push_back(static_cast<model::Setting>(setting));
        }
    }
    return chosen;
}

// Works as a click on the box would: the signal takes the rest of the group along and updates the
// button. A setting that has no row or no box is passed over silently.
void CompareDlg::SetChosen(model::Setting setting, bool chosen) {
    const int row = RowOf(setting);
    QTableWidgetItem* mark = row >= 0 ? m_table->item(row, kMark) : nullptr;
    if (mark != nullptr && (mark->flags() & Qt::ItemIsUserCheckable)) {
        mark->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
}

void CompareDlg::ShowDifferencesOnly(bool only) {
    // Keeps the box in step when the call comes from code. The nested call finds the box already
    // equal to only, so it goes no deeper, and this call then repeats its work without harm.
    if (m_filter->isChecked() != only) m_filter->setChecked(only);  // comes back here
    for (int r = 0; r < m_table->rowCount(); ++r) {
        m_table->setRowHidden(r, only && !m_differs[static_cast<std::size_t>(r)]);
    }
    // The current row stays one that is shown, for the arrows to start from.
    const int current = m_table->currentRow();
    // With rows same, differs, same and the current row 0, turning the filter on moves the current
    // row to 1. If no row differs, all are hidden and the current one stays as it was.
    if (current < 0 || m_table->isRowHidden(current)) {
        for (int r = 0; r < m_table->rowCount(); ++r) {
            if (!m_table->isRowHidden(r)) {
                m_table->setCurrentCell(r, kSetting);
                break;
            }
        }
    }
}

// One line per row with tabs between the cells, the headers first. Hidden rows are left out, so
// the filter also decides what is copied.
QString CompareDlg::TableText() const {
    QStringList lines;
    QStringList header;
    for (int c = 0; c < m_table->columnCount(); ++c) header << m_table->horizontalHeaderItem(c)->text();
    lines << header.join(QLatin1Char('\t'));
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (m_table->isRowHidden(r)) continue;
        QStringList cells;
        for (int c = 0; c < m_table->columnCount(); ++c) cells << m_table->item(r, c)->text();
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void CompareDlg::CopyTable() { QApplication::clipboard()->setText(TableText()); }

void CompareDlg::showEvent(QShowEvent* event) {
    // The base class comes first: the frame's real size and place are looked at only once it has
    // handled the show.
    QDialog::showEvent(event);
    // Wholly on the screen, the title bar first: centred over a main window
    // near the screen's edge, it might not be.
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    QRect outer = frameGeometry();
    // right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a window 600
    // wide at 1500 moves to 1920 - 600 = 1320. One 2000 wide would get -80, and the outer max
    // makes that 0, so the left edge wins.
    outer.moveLeft(std::max(available.left(), std::min(outer.left(), available.right() + 1 - outer.width())));
    outer.moveTop(std::max(available.top(), std::min(outer.top(), available.bottom() + 1 - outer.height())));
    // move() takes the position of the frame, not of the area inside it, so the corner worked out
    // above fits as it is.
    if (outer.topLeft() != frameGeometry().topLeft()) move(outer.topLeft());
}

void CompareDlg::FitToScreen() {
    // Comes first, as the header's length read below is the sum of these column widths.
    m_table->resizeColumnsToContents();
    // The whole table, with room for a scroll bar down its side.
    const int frame = 2 * m_table->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table);
    const QSize table(m_table->horizontalHeader()->length() + frame + scrollBar,
                      m_table->horizontalHeader()->sizeHint().height() + m_table->verticalHeader()->length() + frame);
    // The dialog may not have been shown yet; this brings the layout up to date before its margins
    // and hint are read.
    layout()->activate();
    const QMargins margins = layout()->contentsMargins();
    const QSize hint = layout()->sizeHint();
    // The layout's hint counts the table at its own default height, which is swapped for the full
    // one: a hint of 400 with 192 for the table and 900 for all rows gives 400 - 192 + 900 = 1108.
    const QSize wanted(std::max(hint.width(), table.width() + margins.left() + margins.right()),
                       hint.height() - m_table->sizeHint().height() + table.height());
    // Never larger than the work area of the screen the window is on; the
    // table scrolls in what is left.
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    // Without a screen to measure, the wanted size stands unlimited.
    QSize room = wanted;
    if (screen != nullptr) {
        // The main window's frame is what this one will get, too.
        const QWindow* main = parentWidget() != nullptr ? parentWidget()->window()->windowHandle() : nullptr;
        // Window margins, not the table's frame width of the same name above. They are null
        // without a parent window or before its frame is known, and the estimate steps in.
        QMargins frame = main != nullptr ? main->frameMargins() : QMargins();
        if (frame.isNull()) frame = kFrameEstimate;
        const QRect available = screen->availableGeometry();
        // A work area of 1920 by 1040 with the estimated frame leaves 1904 by 1001, so a wanted
        // height of 1108 is cut to 1001.
        room = QSize(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    }
    // The minimum is cut to the room as well, else on a very small screen it would push the window
    // past the edge. A wanted size below the minimum is raised to it by resize.
    setMinimumSize(kSmallest.boundedTo(room));
    resize(wanted.boundedTo(room));
}
