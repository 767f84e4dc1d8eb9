#pragma once

#include <QDialog>

class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

// The print preview of the statement view, with the buttons of the program's preview bar:
// Print, Next Page, Prev Page, one or two pages, Zoom In, Zoom Out and Close. The frame
// recognises it, so that closing the main window only closes the preview.
class CMy_Preview : public QDialog
{
    Q_OBJECT
public:
    // pages: 2 to start with two pages side by side, anything else one.
    CMy_Preview(QPrinter *printer, int pages, QWidget *parent);

    // 1, or 2 while two pages are shown side by side.
    int pagesShown() const;
    QPrintPreviewWidget *previewWidget() const { return m_widget; }

Q_SIGNALS:
    // The pages are wanted on printer (the preview's own device).
    void paintRequested(QPrinter *printer);
    // The Print button: the preview has closed and the frame's Print command is to run.
    void printRequested();

private:
    void showPages(int pages);
    void turnPage(int step);
    void zoom(int steps);
    void updateButtons();

    QPrintPreviewWidget *m_widget;
    QPushButton *m_print;
    QPushButton *m_next;
    QPushButton *m_previous;
    QPushButton *m_pages;
    QPushButton *m_zoomIn;
    QPushButton *m_zoomOut;
    QPushButton *m_close;
    int m_zoomSteps = 0; // 0: whole pages in the window
};
