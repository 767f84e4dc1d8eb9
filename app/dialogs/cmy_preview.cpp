/*
 * Wraps Qt's print preview widget in a dialog with its own button bar. The widget's request for
 * pages is passed on as the dialog's own signal, so the drawing is done by whoever is connected to
 * it. The page, view and zoom buttons change the widget and then call updateButtons, which works
 * out what is enabled from the widget's page numbers and a zoom counter. That counter is kept
 * beside the widget's real zoom, so the two have to change together.
 */
#include "app/dialogs/cmy_preview.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Steps are counted upwards from the fitted size: three of them give 1.5 * 1.5 * 1.5, which is
// 3.375 times that size.
constexpr int kMostZoomSteps = 3;
constexpr qreal kZoomStep = 1.5;

} // namespace

CMy_Preview::CMy_Preview(QPrinter *printer, int pages, QWidget *parent)
    : QDialog(parent)
    , m_widget(new QPrintPreviewWidget(printer, this))
{
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    const auto button = [this](const QString &text, const char *name) {
        auto *made = new QPushButton(text, this);
        made->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default, so Enter would otherwise press one of them.
        made->setAutoDefault(false);
        return made;
    };
    m_print = button(QStringLiteral("&Print..."), "print");
    m_next = button(QStringLiteral("&Next Page"), "nextPage");
    m_previous = button(QStringLiteral("Pre&v Page"), "prevPage");
    m_pages = button(QString(), "pages");
    m_zoomIn = button(QStringLiteral("Zoom &In"), "zoomIn");
    m_zoomOut = button(QStringLiteral("Zoom &Out"), "zoomOut");
    m_close = button(QStringLiteral("&Close"), "close");

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {m_print, m_next, m_previous, m_pages, m_zoomIn, m_zoomOut, m_close})
        bar->addWidget(b);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_widget, 1);

    connect(m_widget, &QPrintPreviewWidget::paintRequested, this, &CMy_Preview::paintRequested);
    // The page count is known only once the preview has been generated, so the buttons are worked
    // out again then.
    connect(m_widget, &QPrintPreviewWidget::previewChanged, this, &CMy_Preview::updateButtons);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // Closing comes first, so that the preview is out of the way when the connected print
        // command runs.
        close();
        Q_EMIT printRequested();
    });
    connect(m_next, &QPushButton::clicked, this, [this] { turnPage(1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { turnPage(-1); });
    // Taking the current count from 3 swaps the two views: 1 gives 2, and 2 gives 1.
    connect(m_pages, &QPushButton::clicked, this, [this] { showPages(3 - pagesShown()); });
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { zoom(1); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { zoom(-1); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    // Needs all the buttons made above, because it sets the text of one and enables or disables
    // others.
    showPages(pages == 2 ? 2 : 1);
    resize(900, 700);
}

int CMy_Preview::pagesShown() const
{
    return m_widget->viewMode() == QPrintPreviewWidget::SinglePageView ? 1 : 2;
}

void CMy_Preview::showPages(int pages)
{
    m_widget->setViewMode(pages == 2 ? QPrintPreviewWidget::FacingPagesView
                                     : QPrintPreviewWidget::SinglePageView);
    // Fitting the page drops any zoom, so the counter returns to 0 along with it.
    m_zoomSteps = 0;
    m_widget->fitInView();
    // The button offers the other way of showing the pages.
    m_pages->setText(pages == 2 ? QStringLiteral("&One Page") : QStringLiteral("&Two Page"));
    updateButtons();
}

void CMy_Preview::turnPage(int step)
{
    m_widget->setCurrentPage(m_widget->currentPage() + step);
    updateButtons();
}

void CMy_Preview::zoom(int steps)
{
    m_zoomSteps = std::clamp(m_zoomSteps + steps, 0, kMostZoomSteps);
    // The last step out fits the page again instead of dividing by 1.5, so that it follows the
    // window's size once more. From 2 a step out leaves 1 and divides; from 1 it leaves 0 and
    // fits.
    if (m_zoomSteps == 0) {
        m_widget->fitInView();
    } else if (steps > 0) {
        m_widget->zoomIn(kZoomStep);
    } else {
        m_widget->zoomOut(kZoomStep);
    }
    updateButtons();
}

void CMy_Preview::updateButtons()
{
    const int page = m_widget->currentPage();
    m_previous->setEnabled(page > 1);
    // Pages count from 1. While there are no pages yet, pageCount() is 0 and Next Page stays
    // disabled.
    m_next->setEnabled(page < m_widget->pageCount());
    m_zoomIn->setEnabled(m_zoomSteps < kMostZoomSteps);
    m_zoomOut->setEnabled(m_zoomSteps > 0);
}
