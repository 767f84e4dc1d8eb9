#include "app/document/cflowmerestddoc.h"

#include "app/document/edittransaction.h"

#include "app/widgets/messages.h"
#include "model/edit/scope.h"
#include "model/tax.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/newdocument.h"
#include "storage/recovery.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <filesystem>

using Ui::Text;

namespace {

std::filesystem::path FsPath(const QString &path)
{
    return Storage::ToPath(path.toStdU16String());
}

} // namespace

CFlowmereStdDoc::CFlowmereStdDoc(QString dataFolder, Storage::BeforeReplace beforeReplace)
    : m_dataFolder(std::move(dataFolder))
    , m_beforeReplace(std::move(beforeReplace))
{
    m_compact.setSingleShot(true);
    m_compact.setInterval(0);
    QObject::connect(&m_compact, &QTimer::timeout, [this] { m_history.CompactInBackground(); });
}

void CFlowmereStdDoc::settleRecovery()
{
    m_document.recoveryFile = m_recovery.Settle();
}

CFlowmereStdDoc::~CFlowmereStdDoc()
{
    // A normal end: the work is either saved or deliberately dropped.
    m_document.recoveryFile = m_recovery.Drop();
    settleHistory();
    Storage::DeleteRecoveryCopy(m_document, FsPath(m_dataFolder));
}

QString CFlowmereStdDoc::title() const
{
    if (!m_path.isEmpty())
        return QFileInfo(m_path).fileName();
    return m_restoredUntitled ? QStringLiteral("Untitled.cfs") : QStringLiteral("Untitled");
}

void CFlowmereStdDoc::setModified(bool modified)
{
    m_modified = modified;
    // Unsaved work keeps a recovery copy.
    if (modified)
        changed();
}

void CFlowmereStdDoc::commitEdit(const QString &name, const Edit::Scope &scope)
{
    try {
        // The companies the edit names are stored once they are recalculated, on a thread of
        // their own while the view paints; whatever next changes the workbook waits for them.
        if (m_history.RecordDeferred(m_document, name.toStdString(), scope)) {
            // The stamp belongs to the step, so that redo brings it back too.
            m_document.lastModified = QDateTime::currentSecsSinceEpoch();
            m_history.UpdateShell(m_document);
        }
        markChanged();
        m_history.StoreInBackground();
    } catch (const std::exception &) {
        // Without a snapshot the history cannot follow the workbook any more.
        resetHistory();
    }
    m_modified = true;
    changed();
}

Storage::Document *CFlowmereStdDoc::editableWorkbook()
{
    settleHistory();
    return &m_document;
}

void CFlowmereStdDoc::settleHistory()
{
    try {
        m_history.Settle();
    } catch (const std::exception &) {
        // The last step's companies could not be stored: the workbook as it is becomes the
        // state.
        resetHistory();
    }
}

void CFlowmereStdDoc::revertEdit()
{
    try {
        m_history.Revert(m_document);
        markChanged();
    } catch (const std::exception &) {
        // The history cannot give the state back: the workbook as it is becomes the state.
        resetHistory();
    }
    notifyChanged();
}

void CFlowmereStdDoc::markChanged()
{
    // Whatever the step changed is shown afresh, even where no figure follows from it.
    m_document.root->MarkShownChanged();
    const Storage::EditHistory::Change &change = m_history.LastChange();
    if (change.everything) {
        m_document.root->MarkChanged();
        recalculate();
        return;
    }
    for (const Database::CCompany *company : change.companies)
        m_document.root->MarkChanged(*company);
    recalculate();
}

void CFlowmereStdDoc::recalculate()
{
    // The one place the figures are computed: whatever draws, prints or exports them reads a
    // workbook that is up to date.
    m_document.root->RecalculateChanges();
}

bool CFlowmereStdDoc::undo()
{
    return travel(&Storage::EditHistory::Undo);
}

bool CFlowmereStdDoc::redo()
{
    return travel(&Storage::EditHistory::Redo);
}

bool CFlowmereStdDoc::travel(bool (Storage::EditHistory::*move)(Storage::Document &))
{
    try {
        if (!(m_history.*move)(m_document))
            return false;
        markChanged();
    } catch (const std::exception &) {
        resetHistory();
        return false;
    }
    m_modified = !m_history.IsClean();
    changed();
    return true;
}

void CFlowmereStdDoc::resetHistory()
{
    try {
        m_history.Reset(m_document);
    } catch (const std::exception &) { }
    m_document.root->MarkChanged();
    recalculate();
}

void CFlowmereStdDoc::changed()
{
    // A document without a file is "Untitled" here, which names its copy "Untitled.cfs-ar"
    // whether or not it came from a restored copy.
    const QString title = m_path.isEmpty() ? QStringLiteral("Untitled") : this->title();
    Storage::EditHistory::Snapshot snapshot;
    try {
        snapshot = m_history.CurrentSnapshot();
    } catch (const std::exception &) {
        // The last step's companies could not be stored: the workbook as it is becomes the
        // state, and without one the copy is written from the workbook below.
        resetHistory();
        try {
            snapshot = m_history.CurrentSnapshot();
        } catch (const std::exception &) { }
    }
    RecoveryWriter::Job job{std::move(snapshot), FsPath(m_dataFolder), title.toStdU16String(),
                            m_path.toStdU16String()};
    if (job.snapshot.shell) {
        m_recovery.Post(std::move(job));
        // A small workbook is written at once: it takes less time than a frame.
        if (m_history.StoredSize() < kWriteBehindFrom)
            settleRecovery();
        // A copy written behind the edit reports at the next change.
        const std::optional<std::string> failure = m_recovery.Failure();
        m_recoveryFailure = failure ? QString::fromStdString(*failure) : QString();
    } else {
        settleRecovery();
        m_recoveryFailure.clear();
        try {
            // A copy that cannot be written costs only the copy; the edit itself stands.
            if (!Storage::WriteRecoveryCopy(m_document, FsPath(m_dataFolder),
                                            title.toStdU16String(), m_path.toStdU16String()))
                m_recoveryFailure =
                    title + QCoreApplication::translate("CFlowmereStdDoc", " could not be written");
        } catch (const std::exception &e) {
            m_recoveryFailure = QString::fromLocal8Bit(e.what());
            if (m_recoveryFailure.isEmpty())
                m_recoveryFailure = QCoreApplication::translate("CFlowmereStdDoc", "unknown error");
        }
        m_recovery.Adopt(m_document.recoveryFile);
    }
    // The history compresses the step once the edit is on screen.
    m_compact.start();
    notifyChanged();
}

std::optional<DocumentError> CFlowmereStdDoc::newDocument(int region)
{
    settleHistory();
    m_document.recoveryFile = m_recovery.Drop();
    Storage::DeleteRecoveryCopy(m_document, FsPath(m_dataFolder));
    m_recovery.Adopt({});
    const QDate today = QDate::currentDate();
    try {
        Storage::NewDocument(m_document, region, {today.year(), today.month(), today.day()});
    } catch (const std::exception &e) {
        return DocumentError{
            {},
            QCoreApplication::translate("CFlowmereStdDoc", "Cannot make a new workbook.\n%1")
                .arg(QString::fromUtf8(e.what()))};
    }
    m_path.clear();
    m_restoredUntitled = false;
    resetHistory();
    return std::nullopt;
}

std::optional<DocumentError> ReadDataFile(const QString &path, Storage::Document &into,
                                          std::shared_ptr<const FileIo::FileBytes> *bytesRead)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    try {
        if (bytesRead)
            into = Storage::LoadDocumentFile(FsPath(absolute), *bytesRead);
        else
            into = Storage::LoadDocumentFile(FsPath(absolute));
    } catch (const Storage::LoadError &e) {
        const QString title = Text(e.Title().c_str());
        // The format messages stand alone; the others say which file they are about.
        if (!title.isEmpty())
            return DocumentError{title, Text(e.what())};
        return DocumentError{
            {}, QDir::toNativeSeparators(absolute) + QLatin1Char('\n') + Text(e.what())};
    } catch (const std::exception &e) {
        return DocumentError{
            {},
            QDir::toNativeSeparators(absolute)
                + QCoreApplication::translate("CFlowmereStdDoc", "\nUnexpected file format (%1).")
                      .arg(Text(e.what()))};
    }
    return std::nullopt;
}

std::optional<DocumentError> CFlowmereStdDoc::open(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    Storage::Document loaded;
    std::shared_ptr<const FileIo::FileBytes> bytes;
    if (auto error = ReadDataFile(absolute, loaded, &bytes))
        return error;
    // The copy of the document being replaced goes only once its successor is in hand: a file
    // that fails to load must not cost the open document its protection.
    settleHistory();
    m_document.recoveryFile = m_recovery.Drop();
    Storage::DeleteRecoveryCopy(m_document, FsPath(m_dataFolder));
    m_document = std::move(loaded);
    m_recovery.Adopt(m_document.recoveryFile);
    m_path = absolute;
    m_restoredUntitled = false;
    // The history's first state comes from the bytes just read, not from storing it again.
    try {
        m_history.Reset(m_document, bytes->Span(), bytes);
        m_document.root->MarkChanged();
        recalculate();
    } catch (const std::exception &) {
        resetHistory();
    }
    return std::nullopt;
}

std::optional<DocumentError> CFlowmereStdDoc::save(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    settleHistory();
    settleRecovery();
    try {
        Storage::SaveDocumentFile(m_document, FsPath(absolute), FsPath(m_dataFolder),
                                  m_beforeReplace);
        m_recovery.Adopt(m_document.recoveryFile);
    } catch (const std::exception &e) {
        m_recovery.Adopt(m_document.recoveryFile);
        return DocumentError{{},
                             QCoreApplication::translate("CFlowmereStdDoc", "Cannot save %1.\n%2")
                                 .arg(QDir::toNativeSeparators(absolute), Text(e.what()))};
    }
    m_path = absolute;
    m_restoredUntitled = false;
    m_history.MarkClean();
    return std::nullopt;
}

std::optional<Storage::RestoredCopy> CFlowmereStdDoc::restoreCheck()
{
    settleHistory();
    settleRecovery();
    auto restored = Storage::RestoreCheck(m_document, FsPath(m_dataFolder));
    m_recovery.Adopt(m_document.recoveryFile);
    if (!restored)
        return std::nullopt;
    // "Untitled.cfs" is a title, not a file: saving it must ask where to.
    m_path = restored->fromDataFile ? Text(restored->documentPath) : QString();
    m_restoredUntitled = !restored->fromDataFile;
    return restored;
}

QString CFlowmereStdDoc::fontName() const
{
    return Text(m_document.fontName);
}

void CFlowmereStdDoc::setFontName(const QString &name)
{
    EditTransaction edit(*this, QCoreApplication::translate("CFlowmereStdDoc", "Font"));
    edit.document().fontName = name.toStdU16String();
    edit.commit(Edit::Scope::Presentation());
}

void CFlowmereStdDoc::setFontSize(int tenths)
{
    EditTransaction edit(*this, QCoreApplication::translate("CFlowmereStdDoc", "Font Size"));
    edit.document().fontSize = tenths;
    edit.commit(Edit::Scope::Presentation());
}

void CFlowmereStdDoc::setZoom(int percent)
{
    EditTransaction edit(*this, QCoreApplication::translate("CFlowmereStdDoc", "Zoom"));
    edit.document().zoom = percent;
    edit.commit(Edit::Scope::Presentation());
}

DisplayOptions CFlowmereStdDoc::displayOptions() const
{
    const Database::CPERT &root = *m_document.root;
    DisplayOptions options;
    options.showBrackets = root.showBrackets != 0;
    options.showCents = root.showCents != 0;
    options.showPercentage = root.showPercentage != 0;
    options.taxMode = root.GetTaxMode(0);
    if (const Database::CTaxSetup *tax = root.WorkbookTax())
        options.taxName = Text(tax->GetName());
    return options;
}

void CFlowmereStdDoc::setDisplayOptions(const DisplayOptions &options)
{
    EditTransaction edit(*this, QCoreApplication::translate("CFlowmereStdDoc", "Display Options"));
    Database::CPERT &root = edit.root();
    root.SetTaxMode(options.taxMode);
    root.showBrackets = options.showBrackets ? 1 : 0;
    root.showCents = options.showCents ? 1 : 0;
    root.showPercentage = options.showPercentage ? 1 : 0;
    // The tax mode converts the figures.
    edit.commit(Edit::Scope::Everything());
}

PageMargins CFlowmereStdDoc::margins() const
{
    const Database::CPERT &root = *m_document.root;
    return {root.marginTop, root.marginLeft, root.marginBottom, root.marginRight};
}

void CFlowmereStdDoc::setMargins(const PageMargins &margins)
{
    EditTransaction edit(*this, QCoreApplication::translate("CFlowmereStdDoc", "Page Setup"));
    Database::CPERT &root = edit.root();
    root.marginTop = margins.top;
    root.marginLeft = margins.left;
    root.marginBottom = margins.bottom;
    root.marginRight = margins.right;
    edit.commit(Edit::Scope::Presentation());
}

QString CFlowmereStdDoc::takeRecoveryProblem()
{
    if (m_recoveryFailure.isEmpty() || m_recoveryProblemTold)
        return {};
    m_recoveryProblemTold = true;
    return QCoreApplication::translate(
               "CFlowmereStdDoc",
               "No recovery copy of your work can be kept in the folder\n%1\n(%2).\n\n"
               "Your changes are kept until you close the program; save them to a "
               "file. The program keeps trying to write the copy.")
        .arg(QDir::toNativeSeparators(m_dataFolder), m_recoveryFailure);
}
