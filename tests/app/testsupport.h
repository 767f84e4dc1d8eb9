#pragma once

#include "app/document/documentinterface.h"

#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

// A document whose answers the test decides, and which records what the frame asked of it.
class FakeDocument : public DocumentInterface
{
public:
    QString title() const override;
    QString path() const override { return m_path; }
    bool isModified() const override { return modified; }
    void setModified(bool flag) override
    {
        modified = flag;
        modifiedCalls << flag;
        if (flag)
            notifyChanged();
    }

    // An edit's commit.
    void recordStep(const QString &name)
    {
        steps << name;
        setModified(true);
    }
    bool canUndo() const override { return false; }
    bool canRedo() const override { return false; }
    QString undoName() const override { return {}; }
    QString redoName() const override { return {}; }
    bool undo() override { return false; }
    bool redo() override { return false; }

    std::optional<DocumentError> newDocument(int region) override;
    std::optional<DocumentError> open(const QString &path) override;
    std::optional<DocumentError> save(const QString &path) override;
    std::optional<Storage::RestoredCopy> restoreCheck() override;

    // Each setter is an edit of its own, as the real document's are.
    QString fontName() const override { return face; }
    void setFontName(const QString &name) override
    {
        face = name, recordStep(QStringLiteral("Font"));
    }
    int fontSize() const override { return size; }
    void setFontSize(int tenths) override
    {
        size = tenths, recordStep(QStringLiteral("Font Size"));
    }
    int zoom() const override { return zoomPercent; }
    void setZoom(int percent) override
    {
        zoomPercent = percent, recordStep(QStringLiteral("Zoom"));
    }
    DisplayOptions displayOptions() const override { return options; }
    void setDisplayOptions(const DisplayOptions &value) override
    {
        options = value;
        recordStep(QStringLiteral("Display Options"));
    }
    PageMargins margins() const override { return pageMargins; }
    void setMargins(const PageMargins &value) override
    {
        pageMargins = value;
        recordStep(QStringLiteral("Page Setup"));
    }
    const Storage::Document *workbook() const override { return nullptr; }

    // What the test sets up.
    QMap<QString, DocumentError> openErrors; // by file name, without folder
    std::optional<DocumentError> saveError;
    bool restoresRecoveryCopies = true; // a file ending "-ar" restores as its data file

    // What happened.
    bool modified = false;
    QList<bool> modifiedCalls;
    QStringList steps; // names of the recorded steps
    QStringList opened; // file names without folder, in order
    QStringList saved; // full paths
    QList<int> newRegions;
    QString face = QStringLiteral("Times New Roman");
    int size = 100;
    int zoomPercent = 100;
    DisplayOptions options;
    PageMargins pageMargins;

protected:
    Storage::Document *editableWorkbook() override { return nullptr; }
    void commitEdit(const QString &name, const Edit::Scope &) override { recordStep(name); }
    void revertEdit() override { ++reverts; }

public:
    int reverts = 0;

private:
    QString m_path;
    std::optional<Storage::RestoredCopy> m_pendingRestore;
};

// Answers the modal dialogs the code under test opens, in order: each action runs once on the
// next modal dialog that appears and is expected to close it.
class ModalScript : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;
    ModalScript();
    ModalScript &then(Action action);
    int remaining() const { return int(m_actions.size()); }

private:
    void poll();

    QTimer m_timer;
    std::deque<Action> m_actions;
    QPointer<QWidget> m_handled;
};

// Actions for ModalScript.
ModalScript::Action Press(QMessageBox::StandardButton button, QString *title = nullptr,
                          QString *text = nullptr);
ModalScript::Action Reject();
// Answers a file dialog with path.
ModalScript::Action SaveAs(const QString &path);

// Settings in a temporary file, never the user's.
struct TemporarySettings
{
    TemporarySettings();
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
};
