// Kivrel in another language: under a pseudo-translation that wraps every text of Kivrel's own,
// every text the window, its menus, pages, dialogs, messages and the full-screen view show is
// either wrapped or comes from outside (titles, set names, paths, numbers, the emulator's words);
// under the German catalogue the plurals and the order of a sentence's parts are German, and the
// files written for DOS, DOSBox and the emulator stay byte for byte what they are in English.

#include "settings/optiontable.h"
#include "support/controls.h"
#include "window/catalogueenv.h"
#include "window/fullscreenview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTranslator>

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
        const QString t = text.trimmed();
        if (number.match(t).hasMatch() || t.contains(u":\\"_s))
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
    return t.isEmpty() || (t.startsWith(kOpen) && t.endsWith(kClose)) || outside.holds(t);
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
        bad.problems.push_back({RomProblem::NotFound, "galaga.3p", 0x1b7b7c8a, 0, 4096, -1});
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

    auto *view = control<FullScreenView>(w, "fullScreenView");
    ASSERT_NE(view, nullptr);
    view->fullScreenAction()->trigger();
    QCoreApplication::processEvents();
    expectAllWrapped(view, "the full-screen view");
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
