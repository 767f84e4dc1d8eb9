// The program's texts in the user's language: the compiled translations of the build tree are
// loaded for their locale, and only for it.
#include "app/frame/translations.h"

#include "framedesk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

const QString kBuilt = QStringLiteral(FLOWMERE_TRANSLATIONS_DIR);

// Takes the translators out again when the test ends, failed or not.
struct Installed
{
    explicit Installed(const QLocale &locale)
        : translators(Translations::Install(locale, {QStringLiteral("/nonexistent"), kBuilt}))
    { }
    ~Installed() { qDeleteAll(translators); }
    QList<QTranslator *> translators;
};

} // namespace

class TranslationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aBritishLocaleGetsTheBritishTexts()
    {
        {
            Installed british{QLocale(QLocale::English, QLocale::UnitedKingdom)};
            QVERIFY(!british.translators.isEmpty());
            FrameDesk d;
            // A menu entry, its status-bar prompt, and a dialog's title.
            QAction *pageSetup =
                d.menuEntry(QStringLiteral("&File"), QStringLiteral("Page Set-up"));
            QVERIFY(pageSetup);
            QAction *printSetup =
                d.menuEntry(QStringLiteral("&File"), QStringLiteral("P&rint Set-up..."));
            QVERIFY(printSetup);
            QCOMPARE(printSetup->statusTip(),
                     QStringLiteral("Change the printer and printing options"));
            QCOMPARE(printSetup->toolTip(), QStringLiteral("Print Set-up"));
        }
        // Once the translators are gone, a new window speaks the program's own English again.
        FrameDesk d;
        QVERIFY(d.menuEntry(QStringLiteral("&File"), QStringLiteral("Page Setup")));
        QVERIFY(!d.menuEntry(QStringLiteral("&File"), QStringLiteral("Page Set-up")));
    }

    // The program finds its translations beside its bin/ folder, installed or in the build tree.
    void theProgramFindsTheBuiltTranslations()
    {
        const QString program = QFileInfo(QStringLiteral(FLOWMERE_PROGRAM)).absolutePath();
        const QStringList folders = Translations::Folders(program);
        QVERIFY2(folders.contains(QDir::cleanPath(kBuilt)), qPrintable(folders.join(u' ')));
        QCOMPARE(Translations::Folders(QStringLiteral("/usr/bin")),
                 QStringList{QStringLiteral("/usr/share/flowmere/translations")});
    }

    void otherLocalesKeepTheProgramsEnglish_data()
    {
        QTest::addColumn<QLocale>("locale");
        // American English is not British English; a language without a translation and the
        // C locale fall back to the texts in the program.
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("C") << QLocale::c();
    }
    void otherLocalesKeepTheProgramsEnglish()
    {
        QFETCH(QLocale, locale);
        Installed none{locale};
        QCOMPARE(none.translators.size(), 0);
        FrameDesk d;
        QVERIFY(d.menuEntry(QStringLiteral("&File"), QStringLiteral("Page Setup")));
    }
};

QObject *MakeTranslationTest()
{
    return new TranslationTest;
}

#include "translation_test.moc"
