#pragma once

#include <QPrintPreviewDialog>

// The print preview of the statement view. It always opens on one page at a time; the frame
// recognises it so that closing the main window only closes the preview.
class CMy_Preview : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    CMy_Preview(QPrinter *printer, QWidget *parent);

    // 1, or 2 when the user switched to two pages side by side (or more).
    int pagesShown() const;
};
