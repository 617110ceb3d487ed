#pragma once
// The progress window of "发送文件…": the file, a progress bar, bytes, rate and time left, and
// a cancel button. It owns the send; closing it cancels the send.
#include "app/FileSender.h"
#include "core/Throttle.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace app {

class FileSendDialog final : public QDialog {
    Q_OBJECT
public:
    FileSendDialog(comm::TComm& port, FileSender::Clock clock, QWidget* parent = nullptr);

    // Starts the send and shows the window; false (nothing shown or sent) when the file cannot
    // be read.
    bool Start(const QString& fileName);
    FileSender& Sender() { return m_sender; }
    QString ProgressText() const;

signals:
    void ended(app::FileSendEnd end);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Esc

private:
    void ShowProgress(bool always);

    FileSender::Clock m_clock;
    FileSender m_sender;
    core::Throttle m_refresh{std::chrono::milliseconds(200)};
    QLabel* m_fileName = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_details = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace app
