/*
 * Stands in for the document and the user, so that frame code can be tested without real files or
 * clicks. FakeDocument logs the open, save and new requests it gets and answers them from fields
 * the test has set. ModalScript polls from a timer, which goes on firing inside a modal dialog's
 * own event loop. Its actions must therefore be queued before the call that opens the dialog, as
 * that call blocks until the dialog closes.
 */
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>

QString FakeDocument::title() const
{
    return m_path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_path).fileName();
}

std::optional<DocumentError> FakeDocument::newDocument(int region)
{
    newRegions << region;
    m_path.clear();
    return std::nullopt;
}

std::optional<DocumentError> FakeDocument::open(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Logged before the error check, so a failed open is listed too, while m_path keeps its former
    // value.
    opened << name;
    if (openErrors.contains(name))
        return openErrors.value(name);
    m_path = path;
    if (restoresRecoveryCopies && name.endsWith(QLatin1String("-ar"))) {
        // Drops the three characters of "-ar": "a.cfs-ar" gives /books/a.cfs. The copy then waits
        // for restoreCheck().
        const QString dataFile = name.chopped(3);
        m_pendingRestore =
            Storage::RestoredCopy{(QStringLiteral("/books/") + dataFile).toStdU16String(), true,
                                  QStringLiteral("%1 restored").arg(name).toStdU16String()};
    }
    return std::nullopt;
}

std::optional<DocumentError> FakeDocument::save(const QString &path)
{
    saved << path;
    if (saveError)
        return saveError;
    m_path = path;
    return std::nullopt;
}

std::optional<Storage::RestoredCopy> FakeDocument::restoreCheck()
{
    std::optional<Storage::RestoredCopy> restored;
    // The swap empties the member, so a restore is reported once and a second call returns
    // nothing.
    std::swap(restored, m_pendingRestore);
    if (restored)
        m_path = QString::fromStdU16String(restored->documentPath);
    return restored;
}

ModalScript::ModalScript()
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
}

ModalScript &ModalScript::then(Action action)
{
    m_actions.push_back(std::move(action));
    m_timer.start();
    return *this;
}

void ModalScript::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog already answered may still be visible on the next tick; m_handled keeps it from
    // using up a second action.
    if (!modal || modal == m_handled || !modal->isVisible())
        return;
    m_handled = modal;
    // Taken off the queue before it runs, since an action that spins the event loop lets poll() in
    // again.
    Action action = std::move(m_actions.front());
    m_actions.pop_front();
    if (m_actions.empty())
        m_timer.stop();
    action(modal);
}

ModalScript::Action Press(QMessageBox::StandardButton button, QString *title, QString *text)
{
    // Copies the pointers, not the strings, so title and text must outlive the dialog.
    return [=](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box) {
            qWarning("expected a message box, got %s", widget->metaObject()->className());
            static_cast<QDialog *>(widget)->reject();
            return;
        }
        if (title)
            *title = box->windowTitle();
        if (text)
            *text = box->text();
        if (QAbstractButton *pressed = box->button(button)) {
            pressed->click();
        } else {
            qWarning("the message box \"%s\" has no such button", qPrintable(box->text()));
            box->reject();
        }
    };
}

ModalScript::Action Reject()
{
    return [](QWidget *widget) {
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
    };
}

ModalScript::Action SaveAs(const QString &path)
{
    return [path](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        QVERIFY(dialog);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // public there, and still the file dialog's own
    };
}

// The folder is declared before settings, so it exists when the path is built and is removed only
// after QSettings has been destroyed.
TemporarySettings::TemporarySettings()
    : settings(std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.conf")),
                                           QSettings::IniFormat))
{ }
