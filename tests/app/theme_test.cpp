// The program on a dark desktop and on a magnified screen: the statement keeps its white paper
// and everything on it stays readable, fields follow the desktop's colours, and dialogs fit
// the screen. Run once as it is and once with QT_SCALE_FACTOR=2.
#include "app/dialogs/cdisplay_options_dlg.h"
#include "app/dialogs/cedit_item.h"
#include "statement/statementline.h"
#include "view/cflowmerestdview.h"

#include "framedesk.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <map>
#include <memory>

namespace {

const QString Example = QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs");

// Fusion with a dark scheme, as a dark desktop gives it, for the test's lifetime.
struct DarkDesktop
{
    DarkDesktop()
        : m_palette(QApplication::palette())
        , m_style(QApplication::style()->name())
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette dark(QColor(53, 53, 53));
        dark.setColor(QPalette::Window, QColor(45, 45, 45));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        QApplication::setPalette(dark);
    }
    ~DarkDesktop()
    {
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_palette);
    }
    QPalette m_palette;
    QString m_style;
};

// The colour most of an image has, and whether some of it differs from that by at least
// `contrast` in lightness: text that can be read on its background.
struct Sample
{
    QColor background;
    bool readable = false;
};

Sample SampleOf(const QImage &image, int contrast = 100)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb most = 0;
    int mostCount = -1;
    for (const auto &[rgb, count] : counts) {
        if (count > mostCount) {
            most = rgb;
            mostCount = count;
        }
    }
    Sample sample{QColor(most), false};
    const int lightness = sample.background.lightness();
    for (const auto &[rgb, count] : counts)
        sample.readable =
            sample.readable || std::abs(QColor(rgb).lightness() - lightness) >= contrast;
    return sample;
}

struct Desk : FrameDesk
{
    Desk()
    {
        frame.resize(
            QSize(1000, 650).boundedTo(frame.screen()->availableGeometry().size() - QSize(20, 40)));
        frame.show();
        frame.openDocument(Example);
        frame.activateWindow();
        if (!QTest::qWaitForWindowActive(&frame))
            qWarning("the frame did not become active");
    }
    CFlowmereStdView *view() { return frame.findChild<CFlowmereStdView *>(); }
    // Opens Edit Item on the first expense, runs body on it, then closes it.
    void onEditItem(std::function<void(Dialog::CEdit_Item &)> body)
    {
        view()->SetSelectedScenario(0);
        view()->SetSelectedCompany(0);
        view()->SetSelectedYear(0);
        Database::ModelAddress line;
        line.kind = Statement::kExpensesSection;
        line.item = 0;
        view()->SelectItem(line);
        frame.updateCommands();
        ModalScript script;
        script.then([body](QWidget *widget) {
            auto *dialog = qobject_cast<Dialog::CEdit_Item *>(widget);
            if (dialog) {
                if (!QTest::qWaitForWindowExposed(dialog))
                    qWarning("Edit Item was not shown");
                body(*dialog);
            }
            static_cast<QDialog *>(widget)->done(QDialog::Rejected);
        });
        QTest::keyClick(&frame, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(script.remaining(), 0);
    }
};

bool Fits(const QWidget &window)
{
    const QRect room = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (!room.contains(frame))
        qWarning() << window.windowTitle() << frame << "outside" << room;
    return room.contains(frame);
}

} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aDarkDesktopKeepsThePaperAndEverythingOnItReadable()
    {
        const DarkDesktop dark;
        Desk d;
        CFlowmereStdView *view = d.view();
        QVERIFY(QTest::qWaitForWindowExposed(&d.frame));
        const QImage statement = d.frame.grab().toImage();
        statement.save(QStringLiteral(FLOWMERE_BINARY_DIR "/dark-window.png"));
        const Sample page = SampleOf(view->grab().toImage());
        QCOMPARE(page.background, QColor(Qt::white));
        QVERIFY(page.readable);

        // The Graphs page's check box sits on the paper too.
        view->SetSelectedYear(d.root().YearCount());
        view->repaint();
        auto *offset = view->findChild<QCheckBox *>();
        QVERIFY(offset && offset->isVisible());
        const Sample box = SampleOf(offset->grab().toImage());
        QCOMPARE(box.background, QColor(Qt::white));
        QVERIFY(box.readable);
        view->SetSelectedYear(0);

        QColor fieldBackground;
        bool fieldReadable = false;
        d.onEditItem([&](Dialog::CEdit_Item &dialog) {
            auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("value0_5"));
            field->setText(QStringLiteral("8,888,888.88"));
            dialog.grab().save(QStringLiteral(FLOWMERE_BINARY_DIR "/dark-edititem.png"));
            const Sample sample = SampleOf(field->grab().toImage());
            fieldBackground = sample.background;
            fieldReadable = sample.readable;
        });
        // The fields are the desktop's: dark, with light figures.
        QVERIFY2(fieldBackground.lightness() < 100, qPrintable(fieldBackground.name()));
        QVERIFY(fieldReadable);
    }

    void dialogsFitTheScreenAndShowTheirTitles()
    {
        Desk d;
        bool editItemFits = false;
        d.onEditItem([&](Dialog::CEdit_Item &dialog) { editItemFits = Fits(dialog); });
        QVERIFY(editItemFits);

        Dialog::CDisplay_Options_dlg options({}, &d.frame);
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        QVERIFY(Fits(options));
        const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
        QVERIFY(options.width() > title.horizontalAdvance(options.windowTitle()));
    }
};

QObject *MakeThemeTest()
{
    return new ThemeTest;
}

#include "theme_test.moc"
