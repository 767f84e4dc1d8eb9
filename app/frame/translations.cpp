#include "app/frame/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace Translations {

QStringList Folders()
{
    return Folders(QCoreApplication::applicationDirPath());
}

QStringList Folders(const QString &programFolder)
{
    const QDir bin(programFolder);
    return {QDir::cleanPath(bin.filePath(QStringLiteral("../share/flowmere/translations")))};
}

QList<QTranslator *> Install(const QLocale &locale, const QStringList &folders)
{
    QList<QTranslator *> installed;
    auto *application = QCoreApplication::instance();
    const auto tryLoad = [&](const QString &name, const QString &folder) {
        auto translator = std::make_unique<QTranslator>(application);
        // Tries each of the locale's languages in turn, most specific first (en_GB, then en).
        if (!translator->load(locale, name, QStringLiteral("_"), folder)
            || !QCoreApplication::installTranslator(translator.get()))
            return false;
        installed << translator.release();
        return true;
    };
    for (const QString &folder : folders) {
        if (tryLoad(QStringLiteral("flowmere"), folder))
            break;
    }
    // Qt's standard buttons and dialogs (OK, Cancel, the file dialog) in the same language,
    // when the system has them.
    if (!installed.isEmpty())
        tryLoad(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return installed;
}

} // namespace Translations
