#pragma once

#include <QPalette>
#include <QWidget>

#include "model/modeladdress.h"

class QCheckBox;
class QScrollBar;

/**
 * The base of the main view: the two scroll bars, the Graphs page's "Offset Year" check box and
 * the selection interface the commands use.
 * The base answers "nothing selected" (-10) everywhere; derived views fill it in.
 */
class CMainView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kNone = Database::ModelAddress::kNotGiven;
    /** Room kept at the right and bottom of the statement for the scroll bars. */
    static constexpr int kScrollBarRoom = 21;

    explicit CMainView(QWidget *parent = nullptr);

    /** Black on white whatever the desktop's colours: the view's and everything on it. */
    static QPalette PaperPalette();

    virtual void ResetScroll();
    virtual void InvalidateAll();
    virtual int SelectedItemKind() const { return kNone; }
    virtual int SelectedItemIndex() const { return kNone; }
    virtual void SelectItem(const Database::ModelAddress &) { }
    virtual void SelectItem() { }
    virtual int SelectedTabView() const { return kNone; }
    virtual int SelectedScenario() const { return kNone; }
    virtual int SelectedCompany() const { return kNone; }
    virtual int SelectedYear() const { return kNone; }
    virtual void SetSelectedScenario(int) { }
    virtual void SetSelectedCompany(int) { }
    virtual void SetSelectedYear(int) { }

    QScrollBar *horizontalBar() const { return m_horizontal; }
    QScrollBar *verticalBar() const { return m_vertical; }
    QCheckBox *offsetYearBox() const { return m_offsetYear; }

private:
    QScrollBar *m_horizontal;
    QScrollBar *m_vertical;
    QCheckBox *m_offsetYear;
};
