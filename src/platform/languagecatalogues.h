#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace kivrel {

// The catalogues that put Kivrel in the player's language: Kivrel's own (kivrel_<language>.qm,
// in translations/ beside the built program, or in share/kivrel/translations of the installed
// tree) and Qt's own (qtbase_<language>.qm, from Qt's translations folder), for the languages the
// locale asks for. A language without a catalogue leaves Kivrel's English texts as they are.
class LanguageCatalogues final {
public:
    // The folders Kivrel's own catalogues are looked for in, first found wins: beside the
    // executable (the build tree), then where the package installs them.
    static QStringList folders(const QString &executableDir);
    // Loads Kivrel's and Qt's catalogues for the locale into the application, which owns them
    // from then on. Answers the files loaded (none in English, or for a language without one).
    static QStringList install(QCoreApplication *app, const QString &executableDir, const QLocale &locale);
};

} // namespace kivrel
