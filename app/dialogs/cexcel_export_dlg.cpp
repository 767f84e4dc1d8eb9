#include "app/dialogs/cexcel_export_dlg.h"

#include "export/exporter.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace Dialog {

CExcel_Export_Dlg::CExcel_Export_Dlg(const Database::CPERT &root, int64_t lastModified,
                                     std::filesystem::path path, QWidget *parent)
    : QDialog(parent)
    , m_root(root)
    , m_lastModified(lastModified)
    , m_path(std::move(path))
    , m_progress(new QProgressBar(this))
    , m_poll(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Excel Export"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    setFixedSize(280, 50);
    // Short enough that a small workbook does not keep the user waiting for the dialog.
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &CExcel_Export_Dlg::pollWorker);
}

CExcel_Export_Dlg::~CExcel_Export_Dlg()
{
    // Only reached early when the dialog is destroyed without having been run to its end.
    if (m_worker.joinable())
        m_worker.join();
}

void CExcel_Export_Dlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_worker = std::thread([this] { run(); });
    m_poll->start();
}

void CExcel_Export_Dlg::run()
{
    Database::CExcelThreadData data;
    data.root = &m_root;
    data.lastModified = m_lastModified;
    // Widgets belong to the user-interface thread, which shows the progress as it polls: the
    // worker touches nothing of Qt's.
    data.progress = [this](int position, int range) {
        m_range = range;
        m_position = position;
    };
    try {
        Export::ExportWorkbook(data, m_path);
    } catch (const std::exception &e) {
        m_failure = e.what();
        if (m_failure.empty())
            m_failure = "The workbook could not be exported.";
    } catch (...) {
        m_failure = "The workbook could not be exported.";
    }
    m_ended = true;
}

void CExcel_Export_Dlg::showProgress()
{
    const int range = m_range;
    if (range > 0 && m_progress->maximum() != range)
        m_progress->setRange(0, range);
    m_progress->setValue(m_position);
}

void CExcel_Export_Dlg::pollWorker()
{
    showProgress();
    if (!m_ended)
        return;
    m_poll->stop();
    m_worker.join();
    m_finished = true;
    showProgress(); // the last step, reported after the poll's read
    if (m_failure.empty()) {
        m_succeeded = true;
        accept();
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    QString::fromStdString(m_failure), QMessageBox::Ok, this);
    box.exec();
    done(QDialog::Rejected);
}

void CExcel_Export_Dlg::reject()
{
    if (m_finished || !m_started)
        QDialog::reject();
}

} // namespace Dialog
