#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The engine's headers stay out: moc cannot read all of the standard library they use.
namespace Import {
class ImportSession;
struct ImportPreview;
struct FlowmereLedger;
} // namespace Import

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CMyListCtrl;

namespace Dialog {

// "Flowmere Importer": draws an importer session and forwards what the user does to it. The
// workbook is not touched here; the caller posts the session's outcome after OK.
class CFlowmereImporterDlg : public QDialog
{
    Q_OBJECT
public:
    // What the dialog asks of the program around it.
    struct Hooks
    {
        // The view follows the year chosen in the dialog.
        std::function<void(int year)> yearChosen;
        // Runs the forecast's Add Item dialog; returns the item list afterwards.
        std::function<std::vector<Import::FlowmereLedger>()> addItem;
        // Stores the session's matchings in the company now.
        std::function<void(const Import::ImportSession &)> saveMatchings;
        // What posting the session would do; nothing when it cannot be posted.
        std::function<std::optional<Import::ImportPreview>(const Import::ImportSession &)> preview;
    };

    CFlowmereImporterDlg(Import::ImportSession session, Hooks hooks, QWidget *parent = nullptr);
    ~CFlowmereImporterDlg() override;

    const Import::ImportSession &session() const { return *m_sessionPtr; }

    // The shared picture strip of the three lists, by Import::Image.
    static QIcon image(int index);

private:
    void buildLayout();
    void formatChosen(int entry);
    void syncTaxButtons();
    void selectFile();
    /** Selects the package whose reader accepts the chosen file, and says when several do. */
    void proposePackage();
    void load();
    void refreshAll();
    void updateButtons();
    void match();
    void ignore();
    void unmatch();
    void yearChosen(int year);
    void fillMonths();
    void addItem();
    void saveMatchings();
    void confirm();

    std::unique_ptr<Import::ImportSession> m_sessionPtr;
    Import::ImportSession &m_session;
    Hooks m_hooks;
    QComboBox *m_package = nullptr;
    QLineEdit *m_path = nullptr;
    QRadioButton *m_inclusive = nullptr;
    QRadioButton *m_exclusive = nullptr;
    QComboBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
    CMyListCtrl *m_ledgers = nullptr;
    CMyListCtrl *m_items = nullptr;
    CMyListCtrl *m_matchings = nullptr;
    QPushButton *m_ignore = nullptr;
    QPushButton *m_match = nullptr;
    QPushButton *m_unmatch = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_save = nullptr;
    QCheckBox *m_showAll = nullptr;
    QCheckBox *m_hideZeros = nullptr;
    QLabel *m_detected = nullptr;
};

// Shows what an import will change and asks whether to go ahead (Yes/No).
class CImportPreviewDlg : public QDialog
{
    Q_OBJECT
public:
    CImportPreviewDlg(const Import::ImportPreview &preview, const QString &question,
                      QWidget *parent = nullptr);
};

} // namespace Dialog
