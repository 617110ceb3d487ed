/*
 * The data management window. At creation it reads the saved query range into its pickers and then
 * sets the end to the current moment. Load and refresh check the count, borrow the main window's
 * log connection by name and fill the grid with the built select statement. Export writes the
 * loaded grid to a chosen file and lets repaints through while it runs, and clearing deletes every
 * record after a confirmation and then reloads. Closing asks first and then saves the range back
 * to the settings file.
 */
#include "datalog/TForm4.h"

#include "core/DocumentsFolder.h"
#include "core/Errors.h"
#include "core/MainWindowAccess.h"
#include "core/ProfileStore.h"
#include "core/SettingsLocation.h"
#include "core/TranslatedText.h"
#include "datalog/ExportFileDialog.h"
#include "datalog/LogQuery.h"
#include "datalog/TableExport.h"
#include "ui/CloseQuestion.h"
#include "ui/DigitKeyFilter.h"
#include "ui/Guarded.h"
#include "ui/MessageSeam.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace datalog {

namespace {

constexpr core::TranslatedText kInfoTitle{"datalog::TForm4",
                                          QT_TRANSLATE_NOOP("datalog::TForm4", "信息提示：")};
constexpr core::TranslatedText kInputErrorTitle{"datalog::TForm4",
                                                QT_TRANSLATE_NOOP("datalog::TForm4", "输入错误")};
const QString kDateDisplay = QStringLiteral("yyyy-MM-dd");
const QString kEndTimeDisplay = QStringLiteral("HH:mm:ss");
// KeepPainting processes events at most once per this many milliseconds.
constexpr qint64 kPaintIntervalMs = 40;

// The locale's time format with seconds, without a time zone (which a picker cannot edit).
QString SystemTimeDisplay() {
    // Removing every 't' drops the time-zone field from the locale's long format; for example
    // "h:mm:ss t" becomes "h:mm:ss" after trimming, and a remainder without seconds falls back to
    // "HH:mm:ss".
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    format = format.trimmed();
    return format.contains(QStringLiteral("ss")) ? format : kEndTimeDisplay;
}

template <typename Edit> Edit* MakePicker(QWidget* parent, const QString& name, const QString& display) {
    auto* edit = new Edit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(display);
    // Both date and time pickers get the same year range from 100 to 9999, which includes
    // kZeroDate's 1899.
    edit->setMinimumDate(QDate(100, 1, 1));
    edit->setMaximumDate(QDate(9999, 12, 31));
    return edit;
}

bool Confirm(const QString& text, const QString& caption, ui::MessageIcon icon) {
    // Only an explicit Yes counts; every other answer is treated as no.
    return ui::ShowMessage(text, caption, icon, ui::MessageButtons::YesNo) == ui::MessageAnswer::Yes;
}

bool ConfirmOverwrite() {
    return Confirm(QCoreApplication::translate("datalog::TForm4", "此文件已经存在，是否覆盖？"), kInfoTitle,
                   ui::MessageIcon::Question);
}

QString ExportDoneMessage(int cutCells) {
    QString text = QCoreApplication::translate("datalog::TForm4", "数据导出完毕！");
    // The truncation line is added only when SaveTable reports at least one cut cell.
    if (cutCells > 0)
        text += QCoreApplication::translate("datalog::TForm4",
                                            "\n其中 %1 个单元格的内容超过 32767 个字符，已截断。")
                    .arg(cutCells);
    return text;
}

} // namespace

TForm4::TForm4(core::MainWindowAccess& mainWindow, QWidget* parent)
    : QMainWindow(parent), m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("数据管理"));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    top->addWidget(BuildCountGroup());
    top->addWidget(BuildRangeGroup());
    top->addStretch(1);
    top->addWidget(BuildButtons(), 0, Qt::AlignTop | Qt::AlignRight);
    column->addLayout(top);

    m_resultSet = new QSqlQueryModel(this);
    m_grid = new QTableView(central);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_resultSet);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(m_grid, 1);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(new QLabel(tr("就绪"), statusBar()));

    setWindowState(Qt::WindowMaximized);
    // FormCreate runs last because it writes into the count field and the pickers, which all exist
    // by now.
    ui::Guarded([&] { FormCreate(); });
}

QWidget* TForm4::BuildCountGroup() {
    auto* group = new QGroupBox(tr("检索参数"));
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* row = new QHBoxLayout(group);
    auto* label = new QLabel(tr("最新记录："), group);
    label->setObjectName(QStringLiteral("Label3"));
    m_count = new QLineEdit(kDefaultRecordCountText, group);
    m_count->setObjectName(QStringLiteral("Edit1"));
    m_count->setAlignment(Qt::AlignCenter);
    new ui::DigitKeyFilter(*m_count);
    // textEdited fires only on user edits, not on setText, so Edit1Changed writing the capped text
    // back does not call itself again.
    connect(m_count, &QLineEdit::textEdited, this,
            [this](const QString& text) { ui::Guarded([&] { Edit1Changed(text); }); });
    row->addWidget(label);
    row->addWidget(m_count);
    return group;
}

QWidget* TForm4::BuildRangeGroup() {
    auto* group = new QGroupBox(tr("检索区间"));
    group->setObjectName(QStringLiteral("GroupBox2"));
    auto* row = new QHBoxLayout(group);
    const auto addLabel = [&](const QString& name, const QString& text) {
        auto* label = new QLabel(text, group);
        label->setObjectName(name);
        row->addWidget(label);
    };
    addLabel(QStringLiteral("Label5"), tr("起始时间："));
    m_startDate = MakePicker<QDateEdit>(group, QStringLiteral("DateTimePicker1"), kDateDisplay);
    // The start time follows the system's long format with seconds, while the end time always
    // shows "HH:mm:ss".
    m_startTime = MakePicker<QTimeEdit>(group, QStringLiteral("DateTimePicker3"), SystemTimeDisplay());
    row->addWidget(m_startDate);
    row->addWidget(m_startTime);
    addLabel(QStringLiteral("Label6"), tr("终止时间："));
    m_endDate = MakePicker<QDateEdit>(group, QStringLiteral("DateTimePicker4"), kDateDisplay);
    m_endTime = MakePicker<QTimeEdit>(group, QStringLiteral("DateTimePicker2"), kEndTimeDisplay);
    row->addWidget(m_endDate);
    row->addWidget(m_endTime);
    for (QDateEdit* date : {m_startDate, m_endDate})
        date->setCalendarPopup(true);
    return group;
}

QWidget* TForm4::BuildButtons() {
    // Load and reload are the same operation: both read the controls again.
    const struct {
        const char* name;
        QString caption;
        std::function<void()> action;
    } buttons[] = {
        {"Button1", tr("载入数据"), [this] { GetDataFromDB(); }},
        {"Button2", tr("刷新数据"), [this] { GetDataFromDB(); }},
        {"Button3", tr("导出数据"), [this] { ExportToExcel(); }},
        {"Button4", tr("清空数据"), [this] { ClearLog(); }},
    };
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& description : buttons) {
        auto* button = new QPushButton(description.caption, box);
        button->setObjectName(QString::fromLatin1(description.name));
        // Each action is copied into its own lambda because the buttons array is a local that ends
        // when BuildButtons returns.
        connect(button, &QPushButton::clicked, this, [action = description.action] { ui::Guarded(action); });
        row->addWidget(button);
        // All four buttons are kept so that SetButtonsEnabled can switch them together around an
        // export.
        m_buttons << button;
    }
    return box;
}

void TForm4::Present() {
    showMaximized();
    raise();
    activateWindow();
}

void TForm4::FormCreate() {
    // The stored end bounds are read too, but the two lines below replace them, so only the start
    // and the count survive from the file.
    ApplyRange(ReadQueryRange(core::ProfileStore(core::SettingsFilePath())));
    // The end of the window is the moment of creation until the user changes it.
    const QDateTime now = QDateTime::currentDateTime();
    m_endDate->setDate(now.date());
    // The time is rebuilt from hour, minute and second so that the picker holds a whole second,
    // matching the second-resolution bound in the statement.
    m_endTime->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

void TForm4::ApplyRange(const QueryRange& range) {
    m_count->setText(range.countText);
    m_startDate->setDate(range.startDate);
    m_startTime->setTime(range.startTime);
    m_endDate->setDate(range.endDate);
    m_endTime->setTime(range.endTime);
}

QueryRange TForm4::CurrentRange() const {
    return {m_count->text(), m_startDate->date(), m_startTime->time(), m_endDate->date(), m_endTime->time()};
}

QString TForm4::OpenConnectionName() const {
    const QString name = m_mainWindow.LogConnectionName();
    // An empty name means the main window's log is closed; an open check on the named connection
    // catches the other case. Both show the warning here and return an empty name, which every
    // caller takes as a reason to stop.
    if (name.isEmpty() || !QSqlDatabase::database(name, false).isOpen()) {
        ui::ShowMessage(tr("数据库未打开，无法访问记录数据！"), kInfoTitle, ui::MessageIcon::Warning);
        return {};
    }
    return name;
}

bool TForm4::RunQuery(const QString& connectionName, const QString& statement) {
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.exec(statement)) {
        // The grid is cleared before the throw, so old rows do not stay beside the error message.
        m_resultSet->clear();
        throw core::AppError(query.lastError().text().trimmed());
    }
    m_resultSet->setQuery(std::move(query));
    // The whole result is fetched at once: the grid and the export then work on a finished
    // statement, and the receive path's inserts never meet an open cursor.
    while (m_resultSet->canFetchMore())
        m_resultSet->fetchMore();
    // Every failure throws, so this function only ever returns true.
    return true;
}

bool TForm4::GetDataFromDB() {
    // The count is checked before the connection, so a bad count gets the input-error message and
    // the focus returns to the field.
    const RecordCountCheck check = CheckRecordCount(m_count->text());
    if (!check.count) {
        ui::ShowMessage(check.message, kInputErrorTitle, ui::MessageIcon::Warning);
        m_count->setFocus();
        return false;
    }
    const QString connection = OpenConnectionName();
    if (connection.isEmpty())
        return false;
    const QueryRange range = CurrentRange();
    return RunQuery(connection, BuildSelectStatement(range.startDate, range.startTime, range.endDate,
                                                     range.endTime, *check.count));
}

bool TForm4::ClearLog() {
    if (!Confirm(tr("此操作会清空当前所选定表中所有数据，是否执行此操作？"), tr("重大操作:"),
                 ui::MessageIcon::Warning))
        return false;
    const QString connection = OpenConnectionName();
    if (connection.isEmpty())
        return false;
    // The grid drops its loaded rows before the delete runs, and it stays empty if
    // DeleteAllRecords throws.
    m_resultSet->clear();
    DeleteAllRecords(connection);
    // The grid shows the emptied table; a count the field cannot give asks for nothing.
    const QueryRange range = CurrentRange();
    // Example: a field holding "abc" fails the check, the count becomes 0, and "limit 0" loads no
    // rows.
    const int count = CheckRecordCount(range.countText).count.value_or(0);
    RunQuery(connection,
             BuildSelectStatement(range.startDate, range.startTime, range.endDate, range.endTime, count));
    return true;
}

bool TForm4::ExportToExcel() {
    const auto choice = ChooseExportFile(this, core::DocumentsFolder(), ExportFilters());
    // A cancelled dialog or an empty name ends the export without any message.
    if (!choice || choice->fileName.isEmpty())
        return false;
    // The question is asked on the name as chosen; a different final name that exists too
    // is asked about as well rather than replaced silently.
    if (QFileInfo::exists(choice->fileName) && !ConfirmOverwrite())
        return false;
    const ExportFormat format = FormatOfFilter(choice->selectedFilter);
    // The format comes from the chosen filter, and FinalExportFileName may give a different name;
    // that name gets its own overwrite question only when it differs from the chosen one and
    // already exists.
    const QString target = FinalExportFileName(choice->fileName, format);
    if (target != choice->fileName && QFileInfo::exists(target) && !ConfirmOverwrite())
        return false;

    // The buttons stay disabled while KeepPainting lets events through, and they are enabled again
    // both after an AppError and after success.
    SetButtonsEnabled(false);
    int cutCells = 0;
    try {
        ExportTable table = TableFromModel(*m_resultSet, [this] { KeepPainting(); });
        // Before anything is loaded the model has no columns, so the export falls back to
        // Products2's column names and writes no rows.
        if (table.header.isEmpty()) // nothing loaded yet: the table's columns, no rows
            table.header = kLogColumns;
        cutCells = SaveTable(table, target, format, [this] { KeepPainting(); });
    } catch (const core::AppError& error) {
        SetButtonsEnabled(true);
        ui::ShowMessage(error.message(), kInfoTitle, ui::MessageIcon::Warning);
        return false;
    }
    SetButtonsEnabled(true);
    ui::ShowMessage(ExportDoneMessage(cutCells), tr("系统提示"), ui::MessageIcon::Information);
    return true;
}

void TForm4::KeepPainting() {
    // Repaints and the receive path go on during a long export; the user's input waits, so
    // the loaded records cannot change underneath it.
    if (m_sincePaint.isValid() && m_sincePaint.elapsed() < kPaintIntervalMs)
        return;
    m_sincePaint.start();
    // User input is excluded, so clicks and typing wait until the export ends and the loaded rows
    // cannot change while they are being written.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm4::SetButtonsEnabled(bool enabled) {
    for (QPushButton* button : m_buttons)
        button->setEnabled(enabled);
}

void TForm4::Edit1Changed(const QString& text) {
    const QString capped = CappedRecordCountText(text);
    // The text is written back only when it changed: "70000" becomes "65536" and the field keeps
    // the focus, while anything else stays as typed.
    if (capped == text)
        return;
    m_count->setText(capped);
    m_count->setFocus();
}

bool TForm4::FormCloseQuery() {
    if (!ui::ConfirmWindowClose())
        return false;
    // The grid's rows are released before the range is saved and the window closes.
    m_resultSet->clear();
    ui::saveOnClose([this] { SaveState(); });
    return true;
}

void TForm4::SaveState() {
    core::ProfileStore store(core::SettingsFilePath());
    // A fresh store is opened on the settings file for each save; a failed write throws
    // core::AppError from WriteQueryRange.
    WriteQueryRange(store, CurrentRange());
}

// FormCloseQuery decides whether the close goes ahead; a No answer keeps the window open.
void TForm4::closeEvent(QCloseEvent* event) {
    // Stays open unless the user confirmed.
    ui::closeOnlyIf(*event, [this] { return FormCloseQuery(); });
}

} // namespace datalog
