/*
 * Shows the progress of the FileSender it owns. The sender's progressed signal refreshes the bar
 * and the details through a 200 ms throttle, while Start and the end of the send always refresh
 * them. When the send ends, the dialog hides and passes the end on through its own ended signal.
 * The Cancel button, Esc and closing the window all cancel the send.
 */
#include "app/FileSendDialog.h"

#include "app/FileSendRules.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {
namespace {

constexpr int kBarSteps = 1000; // the bar's range; a file's size may not fit an int

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// clock is copied into m_clock before it is moved into m_sender; this depends on m_clock being
// declared before m_sender.
FileSendDialog::FileSendDialog(comm::TComm& port, FileSender::Clock clock, QWidget* parent)
    : QDialog(parent), m_clock(clock), m_sender(port, std::move(clock), this) {
    setObjectName(QStringLiteral("FileSendDialog"));
    setWindowTitle(tr("发送文件"));
    setModal(false);

    m_fileName = new QLabel(this);
    m_fileName->setObjectName(QStringLiteral("LabelFileSendName"));
    m_fileName->setAccessibleName(tr("文件"));
    m_fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBarFileSend"));
    m_bar->setRange(0, kBarSteps);
    m_bar->setAccessibleName(tr("发送进度"));
    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("LabelFileSendProgress"));
    m_details->setAccessibleName(tr("已发送、速率和剩余时间"));
    // Reserves the width of the line for 1023 MB of 1023 MB after 99 hours, so the label keeps its
    // width while the numbers change.
    m_details->setMinimumWidth(m_details->fontMetrics().horizontalAdvance(
        FileSendProgressText(1023 << 20, 1023 << 20, std::chrono::hours(99))));
    m_cancel = new QPushButton(tr("取  消"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonCancelFileSend"));
    m_cancel->setAccessibleName(tr("取消发送文件"));

    auto* grid = new QGridLayout;
    grid->addWidget(Caption(tr("文件："), m_fileName, this), 0, 0);
    grid->addWidget(m_fileName, 0, 1);
    grid->addWidget(Caption(tr("进度："), m_bar, this), 1, 0);
    grid->addWidget(m_bar, 1, 1);
    grid->addWidget(Caption(tr("状态："), m_details, this), 2, 0);
    grid->addWidget(m_details, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, &m_sender, &FileSender::Cancel);
    connect(&m_sender, &FileSender::progressed, this, [this] { ShowProgress(false); });
    // The final figures are shown before the window hides, and ended is emitted only after hide.
    connect(&m_sender, &FileSender::ended, this, [this](FileSendEnd end) {
        ShowProgress(true);
        hide();
        emit ended(end);
    });
}

bool FileSendDialog::Start(const QString& fileName) {
    m_fileName->setText(QDir::toNativeSeparators(fileName));
    show(); // before the first feed: a file of no bytes ends within Start and hides it again
    // A file that cannot be read hides the window shown above, and nothing is sent.
    if (!m_sender.Start(fileName)) {
        hide();
        return false;
    }
    ShowProgress(true);
    return true;
}

QString FileSendDialog::ProgressText() const {
    return m_details->text();
}

void FileSendDialog::ShowProgress(bool always) {
    // Refreshes from progressed are dropped unless m_refresh allows one at the current clock time;
    // always bypasses the check.
    if (!always && !m_refresh.allow(m_clock()))
        return;
    const qint64 total = m_sender.Total();
    const qint64 written = m_sender.Written();
    // Written is capped at total before scaling: 3 MB of 12 MB gives 250 of 1000. A total of 0
    // shows a full bar.
    m_bar->setValue(total > 0 ? static_cast<int>(std::min(written, total) * kBarSteps / total) : kBarSteps);
    m_details->setText(FileSendProgressText(written, total, m_sender.Elapsed()));
}

void FileSendDialog::closeEvent(QCloseEvent* event) {
    // Closing from the title bar cancels the send, just as Esc and the Cancel button do.
    m_sender.Cancel();
    QDialog::closeEvent(event);
}

void FileSendDialog::reject() {
    m_sender.Cancel();
    QDialog::reject();
}

} // namespace app
