#pragma once

#include "app/document/cflowmerestddoc.h"
#include "app/document/edittransaction.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "model/workbook.h"
#include "storage/document.h"

#include "testsupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <vector>

// The program's document, whose workbook a test may also set up directly; record() then
// makes what it set up one step, as an edit's commit does.
class TestDocument : public CFlowmereStdDoc
{
public:
    using CFlowmereStdDoc::CFlowmereStdDoc;
    Database::CPERT &root() { return *editableWorkbook()->root; }
    void record(const QString &name)
    {
        EditTransaction edit(*this, name);
        (void)edit.root();
        edit.commit(Edit::Scope::Everything());
    }
};

// The program's frame on a real document, with settings and a data folder of its own.
struct FrameDesk
{
    Database::CPERT &root() { return document.root(); }
    std::vector<uint8_t> bytes() { return Storage::StoreDocument(*document.workbook()); }
    // The menu-bar menu titled `title`; null when there is none.
    QMenu *menu(const QString &title) const
    {
        for (QAction *entry : frame.menuBar()->actions()) {
            if (entry->text() == title)
                return entry->menu();
        }
        return nullptr;
    }
    // The first entry of menu `title` whose text starts with `text`; null when there is none.
    QAction *menuEntry(const QString &title, const QString &text) const
    {
        if (QMenu *found = menu(title)) {
            for (QAction *action : found->actions()) {
                if (action->text().startsWith(text))
                    return action;
            }
        }
        return nullptr;
    }

    TemporarySettings store;
    QTemporaryDir data;
    TestDocument document{data.path() + QLatin1Char('/')};
    RecentFileList recent;
    CFlowmereStdFrame frame{*store.settings, document, recent};
};

// A named child of a dialog; warns when there is none.
template<class T>
T *Child(QWidget *dialog, const char *name)
{
    T *child = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qWarning("no %s", name);
    return child;
}
