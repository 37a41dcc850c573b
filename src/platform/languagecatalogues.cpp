#include "platform/languagecatalogues.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// A catalogue for the locale's languages from a folder, installed into the application; the
// file's path, or an empty text when the folder holds none for them.
QString installOne(QCoreApplication *app, const QLocale &locale, const QString &name, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>(app);
    if (!translator->load(locale, name, u"_"_s, folder))
        return {};
    QString file = translator->filePath();
    QCoreApplication::installTranslator(translator.release());
    return file;
}

} // namespace

QStringList LanguageCatalogues::folders(const QString &executableDir)
{
    const QDir dir(executableDir);
    return {QDir::cleanPath(dir.filePath(u"translations"_s)),
            QDir::cleanPath(dir.filePath(u"../share/kivrel/translations"_s))};
}

QStringList LanguageCatalogues::install(QCoreApplication *app, const QString &executableDir, const QLocale &locale)
{
    QStringList loaded;
    for (const QString &folder : folders(executableDir)) {
        const QString file = installOne(app, locale, u"kivrel"_s, folder);
        if (!file.isEmpty()) {
            loaded << file;
            break;
        }
    }
    const QString qt = installOne(app, locale, u"qtbase"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!qt.isEmpty())
        loaded << qt;
    return loaded;
}

} // namespace kivrel
