#include "catalogue/startreading.h"
#include "platform/dosbox.h"
#include "platform/dosboxlookup.h"
#include "platform/gamepad.h"
#include "platform/languagecatalogues.h"
#include "platform/programdir.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"
#include "window/look.h"
#include "window/qtplatform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// How long after the start the gamepads are looked for.
constexpr int kPadsAfterMs = 250;
// How long the end waits for a database thread that was left stuck, should it have come back.
constexpr int kLeftThreadsWaitMs = 2000;

} // namespace

int main(int argc, char *argv[])
{
    // --version and --help answer and end before any window; --full-screen opens the full-screen
    // view at the start. Every other argument is ignored (Qt's own, such as -platform, are the
    // application's). Read before the application is made, which a start does not wait for.
    QCommandLineParser parser;
    const QCommandLineOption fullScreenOption(u"full-screen"_s);
    const QCommandLineOption versionOption(u"version"_s);
    const QCommandLineOption helpOption(u"help"_s);
    parser.addOptions({fullScreenOption, versionOption, helpOption});
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    static_cast<void>(parser.parse(arguments)); // unknown arguments are not an error
    if (parser.isSet(versionOption)) {
        std::printf("Kivrel %s\n", KIVREL_VERSION);
        return 0;
    }
    if (parser.isSet(helpOption)) {
        std::printf("Usage: kivrel [--full-screen | --version | --help]\n"
                    "A desktop front end for the DOS build of MAME, run through DOSBox. See kivrel(1).\n");
        return 0;
    }
    const bool fullScreen = parser.isSet(fullScreenOption);

    // The location file and the catalogue are read on a thread of their own while the
    // application and the window are made: a large catalogue then costs the start little.
    const QString executableDir = kivrel::ExecutableProgramDir::runningExecutableDir();
    std::optional<kivrel::ExecutableProgramDir> programDir;
    std::optional<kivrel::StartReading> startReading;
    if (!executableDir.isEmpty()) {
        programDir.emplace(executableDir);
        startReading.emplace(programDir->dosPath());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kivrel"_s);
    QApplication::setQuitOnLastWindowClosed(false);
    // Kivrel's and Qt's catalogues for the system's languages, before any text is made.
    kivrel::LanguageCatalogues::install(&app, QCoreApplication::applicationDirPath(), QLocale::system());
    // The folder was chosen before the catalogues were loaded: a problem with it is made again, in
    // the player's language.
    if (programDir && !programDir->problem().isEmpty())
        programDir.emplace(executableDir);
    kivrel::applyLook(app);
    if (!programDir)
        programDir.emplace();

    kivrel::QtMessageBox messageBox;
    kivrel::QtFileDialog fileDialog;
    kivrel::DosBoxProgramStart::Options dosBoxOptions;
    dosBoxOptions.learnKindAtFirstStart = true;
    kivrel::DosBoxProgramStart programStart(dosBoxOptions);
    const kivrel::InstalledDosBoxes dosBoxes;
    const kivrel::Platform platform{&messageBox, &fileDialog, &programStart, &*programDir, QString(), &dosBoxes};

    auto window = std::make_unique<kivrel::FormMain>(platform);
    // Neither the program's folder nor the per-user one can be written: said once, at the start,
    // before anything is lost.
    if (!programDir->problem().isEmpty())
        messageBox.show(programDir->problem(), kivrel::FormMain::messageTitle());
    if (startReading)
        window->readAtStart(&*startReading);
    window->Form_Load();
    // Gamepads drive the full-screen view. They are looked for a moment after the window shows,
    // so that they cost the start nothing; without SDL's game controller part, Kivrel goes on
    // without them.
    std::unique_ptr<kivrel::Gamepads> pads;
    QTimer padsLater;
    padsLater.setSingleShot(true);
    QObject::connect(&padsLater, &QTimer::timeout, window.get(), [&pads, &window] {
        pads = std::make_unique<kivrel::Gamepads>();
        if (pads->available())
            window->attachGamepads(pads.get());
        else
            std::fprintf(stderr, "kivrel: no gamepads: %s\n", qPrintable(pads->problem()));
    });
    padsLater.start(kPadsAfterMs);
    if (fullScreen)
        window->openFullScreen();
    else
        window->show();
    const int code = QApplication::exec();
    // The window goes first: its database's thread writes the player's waiting changes. One that
    // was left stuck on a file and came back since gets a moment to close its database too.
    window.reset();
    kivrel::DatabaseThread::leftThreadsEnded(kLeftThreadsWaitMs);
    return code;
}
