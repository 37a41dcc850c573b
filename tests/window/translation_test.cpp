// Kivrel in another language: under a pseudo-translation that wraps every text of Kivrel's own,
// every text the window, its menus, pages, dialogs, messages and the full-screen view show is
// either wrapped or comes from outside (titles, set names, paths, numbers, the emulator's words);
// under the German catalogue the plurals and the order of a sentence's parts are German, and the
// files written for DOS, DOSBox and the emulator stay byte for byte what they are in English.

#include "catalogue/playspeed.h"
#include "platform/languagecatalogues.h"
#include "scripts/dosboxconf.h"
#include "settings/optiontable.h"
#include "support/controls.h"
#include "support/selection.h"
#include "window/catalogueenv.h"
#include "window/fullscreenview.h"
#include "window/optionpages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTranslator>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

const QString kOpen = u"[!"_s;
const QString kClose = u"!]"_s;

// Wraps every text asked for in "[!" and "!]", placeholders and mnemonics kept, so that a text
// shown without them did not go through the catalogue.
class PseudoTranslator final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char * /*context*/, const char *sourceText, const char * /*disambiguation*/,
                      int /*n*/) const override
    {
        if (!sourceText || !*sourceText)
            return {};
        return kOpen + QString::fromUtf8(sourceText) + kClose;
    }
};

// A translator installed for the test's length, taken away after it.
class InstalledTranslator {
public:
    explicit InstalledTranslator(std::unique_ptr<QTranslator> translator) : m_translator(std::move(translator))
    {
        QCoreApplication::installTranslator(m_translator.get());
    }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(m_translator.get()); }
    InstalledTranslator(const InstalledTranslator &) = delete;
    InstalledTranslator &operator=(const InstalledTranslator &) = delete;

private:
    std::unique_ptr<QTranslator> m_translator;
};

// One text a control shows, and where.
struct Shown {
    QString where;
    QString text;
};

QString whereOf(const QObject *object, const char *what)
{
    QString name = object->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(object->metaObject()->className());
    return name + u' ' + QString::fromLatin1(what);
}

void addText(std::vector<Shown> &texts, const QObject *object, const char *what, const QString &text)
{
    texts.push_back({whereOf(object, what), text});
}

void collectMenu(const QMenu *menu, std::vector<Shown> &texts)
{
    addText(texts, menu, "title", menu->title());
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        addText(texts, action, "text", action->text());
        addText(texts, action, "tooltip", action->toolTip());
        if (action->menu())
            collectMenu(action->menu(), texts);
    }
}

// Every text the widget and its children show or say: captions, titles, items, tooltips, the
// names a screen reader gives; the quote of the emulator's words left out.
std::vector<Shown> textsOf(const QWidget *root)
{
    std::vector<Shown> texts;
    QList<const QWidget *> widgets{root};
    for (const QWidget *child : root->findChildren<const QWidget *>())
        widgets.append(child);
    for (const QWidget *w : widgets) {
        if (w->objectName().contains(u"Quote"_s))
            continue;
        if (w->isWindow())
            addText(texts, w, "window title", w->windowTitle());
        addText(texts, w, "tooltip", w->toolTip());
        addText(texts, w, "accessible name", w->accessibleName());
        // A widget's own actions: the game list's context menu, the window's shortcuts.
        for (const QAction *action : w->actions()) {
            addText(texts, action, "text", action->text());
            if (action->menu())
                collectMenu(action->menu(), texts);
        }
        if (const auto *label = qobject_cast<const QLabel *>(w))
            addText(texts, w, "text", label->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            addText(texts, w, "text", button->text());
        else if (const auto *group = qobject_cast<const QGroupBox *>(w))
            addText(texts, w, "title", group->title());
        else if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            addText(texts, w, "placeholder", edit->placeholderText());
        else if (const auto *box = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < box->count(); ++i)
                addText(texts, w, "item", box->itemText(i));
        } else if (const auto *list = qobject_cast<const QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                addText(texts, w, "item", list->item(i)->text());
        } else if (const auto *tabs = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                addText(texts, w, "tab", tabs->tabText(i));
        } else if (const auto *table = qobject_cast<const QTableWidget *>(w)) {
            for (int c = 0; c < table->columnCount(); ++c) {
                if (const QTableWidgetItem *header = table->horizontalHeaderItem(c))
                    addText(texts, w, "header", header->text());
                for (int r = 0; r < table->rowCount(); ++r) {
                    if (const QTableWidgetItem *item = table->item(r, c)) {
                        addText(texts, w, "cell", item->text());
                        addText(texts, w, "cell tooltip", item->toolTip());
                    }
                }
            }
        } else if (const auto *bar = qobject_cast<const QMenuBar *>(w)) {
            for (const QAction *action : bar->actions()) {
                if (action->menu())
                    collectMenu(action->menu(), texts);
                else
                    addText(texts, action, "text", action->text());
            }
        }
    }
    return texts;
}

// What comes from outside and is shown as it is: the titles and sets of the catalogue, the
// emulator's paths, versions and numbers.
class Outside {
public:
    explicit Outside(QStringList words) : m_words(std::move(words)) {}
    bool holds(const QString &text) const
    {
        static const QRegularExpression number(u"^[\\d\\s.,:/-]*$"_s);
        static const QRegularExpression path(u"^[A-Z]:\\\\\\S*$"_s); // a DOS path, and nothing else
        const QString t = text.trimmed();
        if (number.match(t).hasMatch() || path.match(t).hasMatch())
            return true;
        return m_words.contains(t);
    }

private:
    QStringList m_words;
};

// A text of Kivrel's own wrapped by the pseudo-translation, or one from outside.
bool translated(const QString &text, const Outside &outside)
{
    const QString t = text.trimmed();
    // A label too narrow for its text shows its beginning and an ellipsis.
    return t.isEmpty() || (t.startsWith(kOpen) && (t.endsWith(kClose) || t.endsWith(u'…'))) || outside.holds(t);
}

// Every text not wrapped, one a line, for the failure to list them all.
QStringList unwrapped(const std::vector<Shown> &texts, const Outside &outside)
{
    QStringList found;
    for (const Shown &s : texts) {
        if (!translated(s.text, outside))
            found.append(s.where + u": \""_s + s.text + u'"');
    }
    found.removeDuplicates();
    return found;
}

class PseudoTranslation : public CatalogueTest {
protected:
    void SetUp() override
    {
        translator = std::make_unique<InstalledTranslator>(std::make_unique<PseudoTranslator>());
        CatalogueTest::SetUp();
        writeCatalogue(kCatalogue);
        h.emu.write(u"ROMS/pacman.zip"_s, "zip");
        h.emu.write(u"ROMS/galaga.zip"_s, "zip");
        control<QListWidget>(w, "listMain")->setCurrentRow(0);
        w->ShowAllGames();
        waitForList(w);
        QHash<QString, GameInfo> information;
        for (const auto &[set, title, year, maker] :
             {std::tuple("pacman", "Pac-Man (Midway)", "1980", "Namco (Midway license)"),
              std::tuple("galaga", "Galaga", "1981", "Namco"),
              std::tuple("mspacman", "Ms. Pac-Man", "1981", "Midway")}) {
            GameInfo info;
            info.name = QString::fromLatin1(set);
            info.description = QString::fromLatin1(title);
            info.year = QString::fromLatin1(year);
            info.manufacturer = QString::fromLatin1(maker);
            info.players = 2;
            info.control = u"joy4way"_s;
            info.orientation = u"vertical"_s;
            info.screen = u"raster"_s;
            info.driverStatus = u"good"_s;
            if (info.name == u"mspacman"_s)
                info.cloneOf = info.romOf = u"pacman"_s;
            information.insert(info.name, info);
        }
        w->session().setInformation(0, information, true);
        SetCheck bad;
        bad.status = RomStatus::Bad;
        bad.problems.push_back(
            {RomProblem::WrongCrc, "galaga.3p", 0x1b7b7c8a, 0x12345678, 4096, 4096}); // runs with warnings
        w->session().setCheckResults(0, {{u"pacman"_s, SetCheck{RomStatus::Good, {}, {}}}, {u"galaga"_s, bad}});
        w->show();
        QCoreApplication::processEvents();
    }

    Outside outside() const
    {
        QStringList words;
        for (const QString &line : kCatalogue.mid(1)) {
            const QString set = line.section(u' ', 0, 0);
            const QString title = line.mid(line.indexOf(u'"'));
            words << set << title << title.mid(1, title.size() - 2);
        }
        words << u"Pac-Man (Midway) (pacman)"_s << u"Namco (Midway license)"_s << u"Namco"_s << u"Midway"_s << u"good"_s
              << u"joy4way"_s << u"MAME.EXE"_s << u"DOSBox"_s;
        // The options' values are the emulator's own words.
        for (const OptionRow &row : optionTable())
            words << row.items;
        words << dosBoxCores(); // DOSBox's own names of its cores
        words << w->session().location().exec << w->session().location().path;
        for (const Build &build : w->session().builds())
            words << build.label();
        return Outside(words);
    }

    void expectAllWrapped(const QWidget *root, const char *what)
    {
        const QStringList found = unwrapped(textsOf(root), outside());
        EXPECT_TRUE(found.isEmpty()) << what << ": " << found.size() << " texts not translated:\n"
                                     << found.join(u'\n').toStdString();
    }

    std::unique_ptr<InstalledTranslator> translator;
};

} // namespace

TEST_F(PseudoTranslation, EveryPageMenuDialogAndTheFullScreenViewShowOnlyTranslatedTexts)
{
    select(kPacMan);
    auto *pages = control<QListWidget>(w, "listMain");
    for (int row = 0; row < pages->count(); ++row) {
        pages->setCurrentRow(row);
        QCoreApplication::processEvents();
        expectAllWrapped(w, qPrintable(u"page "_s + pages->item(row)->text()));
    }
    pages->setCurrentRow(0);
    select(kGalaga); // a Bad set: its problems in the details
    expectAllWrapped(w, "Games page, a Bad set");

    w->menuAbout_Click();
    const auto dialogs = w->findChildren<QDialog *>();
    ASSERT_FALSE(dialogs.isEmpty());
    for (const QDialog *dialog : dialogs)
        expectAllWrapped(dialog, "About");

    control<QAction>(w, "menuEmulators")->trigger();
    QCoreApplication::processEvents();
    const auto *builds = control<QTableWidget>(w, "tblBuilds");
    ASSERT_NE(builds, nullptr);
    expectAllWrapped(builds->window(), "Emulators…");

    // A game with a measured speed and DOSBox settings of its own: the details and the view name
    // them, each part in the player's language.
    DosBoxTuning own;
    own.cycles = DosBoxTuning::Cycles::Fixed;
    own.fixedCycles = 20000;
    own.core = u"dynamic"_s;
    own.frameskip = 2;
    const QString emulator = w->session().builds().front().hostPath();
    const QDateTime started = QDateTime::currentDateTimeUtc();
    w->session().setGameTuning(u"pacman"_s, own);
    w->session().records().recordPlay(u"pacman"_s, emulator, started, 60, PlaySpeed{0.97, emulator, own, started});
    select(kGalaga);
    select(kPacMan);
    ASSERT_TRUE(w->session().games().playerRecord(u"pacman"_s).speed);
    ASSERT_TRUE(w->session().hasOwnTuning(u"pacman"_s));
    expectAllWrapped(w, "Games page, a measured speed and DOSBox settings of its own");

    auto *view = control<FullScreenView>(w, "fullScreenView");
    ASSERT_NE(view, nullptr);
    view->fullScreenAction()->trigger();
    QCoreApplication::processEvents();
    expectAllWrapped(view, "the full-screen view");
    select(kGalaga); // the Bad set the start below asks about
    // A failed start there: the sentence is Kivrel's, the quote the emulator's.
    h.programStart.end = EmulatorEnd{1, "galaga.3p     NOT FOUND\r\nERROR: required files are missing\r\n", false};
    h.messageBox.answers.push_back(true); // the Bad set's question
    w->menuRun_Click();
    QCoreApplication::processEvents();
    expectAllWrapped(view, "the full-screen view's message");
}

TEST_F(PseudoTranslation, MessagesAndQuestionsAreTranslatedAndTheEmulatorsWordsAreNot)
{
    select(kGalaga);
    // The Bad set is started only when the player says so: the question, then the failed start.
    h.programStart.end = EmulatorEnd{1, "galaga.3p     NOT FOUND\r\nERROR: required files are missing\r\n", false};
    h.messageBox.answers.push_back(true);
    w->menuRun_Click();
    QCoreApplication::processEvents();
    ASSERT_GE(h.messageBox.shown.size(), 2u) << h.messageBox.texts().join(u'\n').toStdString();
    QStringList found;
    for (const auto &shown : h.messageBox.shown) {
        QString text = shown.text;
        if (!shown.quote.isEmpty()) {
            EXPECT_FALSE(shown.quote.contains(kOpen)) << shown.quote.toStdString();
            text = text.left(text.indexOf(shown.quote));
        }
        if (!translated(text, outside()))
            found.append(text);
        if (!translated(shown.title, outside()))
            found.append(shown.title);
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

namespace {

// The German catalogue as the build made it.
std::unique_ptr<QTranslator> germanCatalogue()
{
    auto catalogue = std::make_unique<QTranslator>();
    const QString file = QStringLiteral(KIVREL_BINARY_DIR "/translations/kivrel_de.qm");
    EXPECT_TRUE(catalogue->load(file)) << file.toStdString();
    return catalogue;
}

// The window with the German catalogue loaded before it was made, the demo's games listed.
class GermanWindow : public CatalogueTest {
protected:
    void SetUp() override
    {
        translator = std::make_unique<InstalledTranslator>(germanCatalogue());
        CatalogueTest::SetUp();
        writeCatalogue(kCatalogue);
        h.emu.write(u"ROMS/pacman.zip"_s, "zip");
        w->ShowAllGames();
        waitForList(w);
        w->show();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<InstalledTranslator> translator;
};

} // namespace

// A measured speed and a game's own DOSBox settings, in the details and the full-screen view alike,
// read in the player's language to their last part (the captions, the cycles, the core, the
// frameskip); the core's name is DOSBox's own.
TEST_F(GermanWindow, TheDetailsAndTheFullScreenViewNameTheSpeedAndTheDosBoxSettingsInGerman)
{
    select(kPacMan);
    EXPECT_EQ(control<QLabel>(w, "lblSpeed")->text(), u"noch nicht gemessen"_s);
    EXPECT_EQ(control<QLabel>(w, "lblDosBoxSettings")->text(), u"wie für alle Spiele (Zyklen max)"_s);

    DosBoxTuning own;
    own.cycles = DosBoxTuning::Cycles::Fixed;
    own.fixedCycles = 20000;
    own.core = u"dynamic"_s;
    own.frameskip = 2;
    const Build &build = w->session().builds().front();
    const QDateTime started = QDateTime::currentDateTimeUtc();
    w->session().setGameTuning(u"pacman"_s, own);
    w->session().records().recordPlay(u"pacman"_s, build.hostPath(), started, 60,
                                      PlaySpeed{0.97, build.hostPath(), own, started});
    select(kGalaga);
    select(kPacMan);
    const QString settings = u"Zyklen 20000, Kern dynamic, Frameskip 2"_s;
    const QString speed = u"97 % (%1, %2)"_s.arg(build.label(), settings);
    // Whole as a screen reader hears them (the screen may elide them).
    EXPECT_EQ(control<QLabel>(w, "lblSpeed")->accessibleName(), speed);
    EXPECT_EQ(control<QLabel>(w, "lblDosBoxSettings")->accessibleName(), u"eigene (%1)"_s.arg(settings));
    EXPECT_EQ(control<QLabel>(w, "lblSpeedCaption")->text(), u"Tempo:"_s);

    const GameDetails large = sessionDetails(w->session(), control<QListView>(w, "listGames")->currentIndex());
    EXPECT_NE(std::find(large.lines.begin(), large.lines.end(), std::pair(u"Tempo:"_s, speed)), large.lines.end());
    EXPECT_NE(
        std::find(large.lines.begin(), large.lines.end(), std::pair(u"DOSBox:"_s, u"eigene (%1)"_s.arg(settings))),
        large.lines.end());
}

TEST(GermanCatalogue, CountsTakeGermanPluralsAndASentencesPartsTheirGermanPlaces)
{
    const InstalledTranslator german(germanCatalogue());
    // The favourites carried over from a damaged file of the player's: one, two, five.
    const auto favourites = [](int n) {
        return QCoreApplication::translate("PlayerStore", "%Ln favourites", nullptr, n);
    };
    EXPECT_EQ(favourites(1), u"1 Favorit"_s);
    EXPECT_EQ(favourites(2), u"2 Favoriten"_s);
    EXPECT_EQ(favourites(5), u"5 Favoriten"_s);
    // The details' "Played:", as a player reads them.
    PlayerRecord record;
    record.timesPlayed = 1;
    record.totalSeconds = 42;
    EXPECT_EQ(playedText(record), u"einmal, 42 Sek."_s);
    record.timesPlayed = 5;
    record.totalSeconds = 3900;
    EXPECT_EQ(playedText(record), u"5-mal, 1 Std. 05 Min."_s);
    // In German the folder comes before the emulator that is not in it.
    const QString said =
        QCoreApplication::translate("kivrel::FormMain", "DOSBox found no emulator %1 in %2. Choose it again with "
                                                        "\"Set Mame Path\" on the System page.")
            .arg(u"MAME.EXE"_s, u"C:\\EMU"_s);
    EXPECT_EQ(said, u"DOSBox fand in C:\\EMU keinen Emulator MAME.EXE. Wähle ihn auf der Seite „System“ mit "
                    "„MAME-Pfad wählen“ erneut."_s);
    EXPECT_LT(said.indexOf(u"C:\\EMU"_s), said.indexOf(u"MAME.EXE"_s));
}

// The start's loading: the built tree's own German catalogue for a German system, none of
// Kivrel's own for a language it has no catalogue for (English stays).
TEST(GermanCatalogue, TheStartLoadsTheBuildTreesCatalogueForTheSystemsLanguage)
{
    const auto takeAway = [] {
        for (QTranslator *t : qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly))
            delete t;
    };
    const QStringList german = LanguageCatalogues::install(qApp, QStringLiteral(KIVREL_BINARY_DIR),
                                                           QLocale(QLocale::German, QLocale::Germany));
    ASSERT_FALSE(german.isEmpty());
    EXPECT_TRUE(german.first().endsWith(u"translations/kivrel_de.qm"_s)) << german.join(u' ').toStdString();
    EXPECT_EQ(QCoreApplication::translate("kivrel::MainMenus", "Run Game"), u"Spiel starten"_s);
    takeAway();
    const QStringList welsh = LanguageCatalogues::install(qApp, QStringLiteral(KIVREL_BINARY_DIR),
                                                          QLocale(QLocale::Welsh, QLocale::UnitedKingdom));
    EXPECT_TRUE(std::none_of(welsh.begin(), welsh.end(), [](const QString &f) { return f.contains(u"kivrel_"_s); }))
        << welsh.join(u' ').toStdString();
    EXPECT_EQ(QCoreApplication::translate("kivrel::FormMain", "Run Game"), u"Run Game"_s);
    takeAway();
}

// What Kivrel writes for DOS, DOSBox and the emulator does not change with the language: the same
// steps under the German catalogue write the same bytes as in English.
TEST(GermanCatalogue, TheFilesWrittenForDosAndTheEmulatorAreTheSameBytesAsInEnglish)
{
    Harness h;
    const QString dir = h.emu.dos(u"MAME"_s) + u'\\';
    const QStringList files{u"MAME/RUNMAME.BAT"_s, u"MAME/MAKELIST.BAT"_s, u"MAME/MAKEINFO.BAT"_s,
                            u"MAME/MAME.CFG"_s,    u"Kivrel.cfg"_s,        u"QXCONFIG.CFG"_s};
    const auto written = [&](bool inGerman) {
        std::unique_ptr<InstalledTranslator> german;
        if (inGerman)
            german = std::make_unique<InstalledTranslator>(germanCatalogue());
        for (const QString &file : files)
            QFile::remove(file.startsWith(u"MAME/"_s) ? h.emu.host(file) : h.program.host(file));
        h.emu.write(u"MAME/MAME.EXE"_s, "emulator");
        h.emu.write(u"MAME/MAME.CFG"_s, "[config]\r\nvsync = no\r\n");
        h.program.write(u"Kivrel.cfg"_s, "vsync\r\nsr 22050\r\n");
        FormMain *w = &h.make();
        fillNumericLists(*w);
        EXPECT_EQ(control<QAction>(w, "menuRun")->text(), inGerman ? u"Spiel &starten"_s : u"&Run Game"_s);
        h.fileDialog.choices.push_back(dir + u"MAME.EXE"_s);
        h.messageBox.answers.push_back(false); // no rebuild after choosing the emulator yet
        w->cmdSetPath_Click();
        h.settle();
        w->LoadProfile();
        control<QCheckBox>(w, "chkCheats")->click();
        w->menuSave_Click();
        w->cmdSave_Click();
        selectAsIf(*w, u"pacman"_s);
        auto *scope = control<QComboBox>(w, "cmbOptionsForVideo");
        QTest::keyClick(scope, Qt::Key_Down); // this game
        control<QCheckBox>(w, "chkVSync")->click();
        QTest::keyClick(scope, Qt::Key_Up);
        w->menuRun_Click();
        h.messageBox.answers.push_back(true);
        w->cmdReBuild_Click();
        QCoreApplication::processEvents();
        h.settle();
        QHash<QString, QByteArray> bytes;
        for (const QString &file : files)
            bytes.insert(file, file.startsWith(u"MAME/"_s) ? h.emu.read(file) : h.program.read(file));
        return bytes;
    };
    const QHash<QString, QByteArray> english = written(false);
    const QHash<QString, QByteArray> german = written(true);
    for (const QString &file : files) {
        EXPECT_FALSE(english.value(file).isEmpty()) << file.toStdString() << " was not written";
        EXPECT_EQ(german.value(file), english.value(file)) << file.toStdString();
    }
    EXPECT_TRUE(english.value(u"MAME/MAME.CFG"_s).contains("[pacman]")) << english.value(u"MAME/MAME.CFG"_s).data();
}
