#pragma once

#include <QList>
#include <QLocale>
#include <QStringList>

class QTranslator;

// The program's texts in the user's language: flowmere_<locale>.qm from the first folder that
// has one, and Qt's own texts (standard buttons) from Qt's translations.
namespace Translations {

// Where an installed program keeps its translations: share/flowmere/translations beside bin/.
// The build tree has the same layout, so a program run from there finds the built ones.
QStringList Folders();
QStringList Folders(const QString &programFolder);

// Installs the translators for the locale's languages into the application and returns them
// (owned by the application; deleting one takes it out again). English needs none.
QList<QTranslator *> Install(const QLocale &locale, const QStringList &folders);

} // namespace Translations
