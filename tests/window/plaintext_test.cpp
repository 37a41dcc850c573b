// Text from files and the disk is shown as it is, never read as markup, and at a bounded length.
#include "support/bounds.h"
#include "support/controls.h"
#include "support/qtprint.h"
#include "window/catalogueenv.h"
#include "window/gamedetails.h"

#include <QElapsedTimer>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

class PlainTextTest : public CatalogueTest {};

} // namespace

TEST_F(PlainTextTest, TitlesThatLookLikeMarkupAreShownAsTheyAre)
{
    // A picture tag naming a pipe of the test's own: a label that read markup would wait on it.
    TempDosDir pipes;
    PrivateFifo pipe(pipes.host(u"picture.png"_s));
    ASSERT_TRUE(pipe.made());
    const QStringList titles{u"<img src="_s + pipes.host(u"picture.png"_s) + u'>',
                             u"<b>Bold</b> & <font color=red>Red</font>"_s};
    writeCatalogue({u"img  "_s + titles[0], u"bold  "_s + titles[1]});
    w->ShowAllGames();
    test::waitForList(w);
    for (const QString &title : titles) {
        SCOPED_TRACE(title.toStdString());
        select(title);
        EXPECT_EQ(control<QLabel>(w, "lblGame")->text(), title);
        EXPECT_EQ(control<QLabel>(w, "lblGame")->textFormat(), Qt::PlainText);
    }
    for (QLabel *label : w->findChildren<QLabel *>()) {
        if (label->objectName().startsWith(u"lbl"_s)) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
    w->repaint(); // a label paints what it shows
    EXPECT_EQ(pipe.blockedReaders(), 0) << "a label read the picture the title names";
}

TEST_F(PlainTextTest, AHugeTitleIsShownShortAndSelectsAtOnce)
{
    const QString huge = u"\""_s + QString(1536 * 1024, u'x') + u"\""_s; // within the reader's line bound
    writeCatalogue({u"huge  "_s + huge, u"small  Small"_s});
    w->ShowAllGames();
    test::waitForList(w);
    QElapsedTimer clock;
    clock.start();
    select(huge);
    EXPECT_LT(clock.elapsed(), test::kPromptMs);
    EXPECT_EQ(w->session().games().selected()->title, huge); // the model holds it whole
    EXPECT_LE(control<QLabel>(w, "lblGame")->text().size(), 301);
    EXPECT_EQ(w->session().selected().value_or(SelectedGame{}).romSet, u"huge"_s);
}

TEST(PlainText, AHugeLocationLineIsRefusedQuickly)
{
    Harness h;
    h.program.write(u"QXCONFIG.CFG"_s, "MamePath=C:\\" + QByteArray(1536 * 1024, 'a') + "\r\nMameExec=MAME.EXE\r\n");
    QElapsedTimer clock;
    clock.start();
    FormMain &w = h.start();
    EXPECT_LT(clock.elapsed(), test::kPromptMs);
    EXPECT_TRUE(control<QLabel>(w, "lblMamePath")->text().isEmpty());
    ASSERT_FALSE(h.messageBox.shown.empty());
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"too long to be a path"_s))
        << h.messageBox.shown[0].text.left(300).toStdString();
    EXPECT_LT(h.messageBox.shown[0].text.size(), 1000);
}
