/*
 * Opens the print preview on a single page and reports its view mode as a page count.
 */
#include "app/cmy_preview.h"

#include <QPrintPreviewWidget>

CMy_Preview::CMy_Preview(QPrinter *printer, QWidget *parent)
    : QPrintPreviewDialog(printer, parent)
{
    if (auto *widget = findChild<QPrintPreviewWidget *>())
        widget->setViewMode(QPrintPreviewWidget::SinglePageView);
}

int CMy_Preview::pagesShown() const
{
    // Facing pages and the view of all pages both give 2; without the inner widget the answer is
    // 1.
    const auto *widget = findChild<QPrintPreviewWidget *>();
    return widget && widget->viewMode() != QPrintPreviewWidget::SinglePageView ? 2 : 1;
}
