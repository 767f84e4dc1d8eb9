#pragma once

#include <QDialog>
#include <QString>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>

class QProgressBar;
class QTimer;

namespace Database {
class CPERT;
}

namespace Dialog {

// Writes the spreadsheet of a recalculated workbook on a worker thread while it shows the
// progress. It closes itself once the worker has ended and cannot be closed before: the worker
// reads the workbook without locks, which is safe only while this modal dialog keeps the user
// away from the document. A failure is shown in a message box owned by the dialog.
class CExcel_Export_Dlg : public QDialog
{
    Q_OBJECT
public:
    CExcel_Export_Dlg(const Database::CPERT &root, int64_t lastModified, std::filesystem::path path,
                      QWidget *parent = nullptr);
    ~CExcel_Export_Dlg() override;

    bool succeeded() const { return m_succeeded; }
    QProgressBar *progressBar() const { return m_progress; }

    void reject() override; // Escape and the close box: ignored while the worker runs

protected:
    void showEvent(QShowEvent *event) override;

private:
    void run();
    void showProgress();
    void pollWorker();

    const Database::CPERT &m_root;
    const int64_t m_lastModified;
    const std::filesystem::path m_path;
    QProgressBar *m_progress;
    QTimer *m_poll;
    std::thread m_worker;
    // Written by the worker, read here: the latest progress and whether it has ended.
    std::atomic<int> m_position{0};
    std::atomic<int> m_range{0};
    std::atomic<bool> m_ended{false};
    std::string m_failure; // set by the worker before m_ended
    bool m_started = false;
    bool m_finished = false;
    bool m_succeeded = false;
};

} // namespace Dialog
