/*
 * Builds the panel that shows the selected game's values, picture, history and the list's filters,
 * and places its widgets by hand instead of with a Qt layout. The constructor creates the widgets,
 * and place() computes their geometry there and again at each resize. The full value texts and the
 * unscaled picture are kept as members, because what the labels show is cut or scaled to the
 * current size and has to be made afresh from the originals when that size changes. The tables of
 * captions, object names and filters are indexed by the same row and filter numbers as the widget
 * arrays, so their entries must stay in step. The tab bar chooses which of three groups of widgets
 * is visible in the area below it.
 */
#include "window/gamedetails.h"

#include "catalogue/playspeed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Pixels. place() puts 2 between rows, so each value row takes 19: the row of index 4 starts at 26
// + 4 * 19 = 102, below the 26 of the order box.
constexpr int kRowHeight = 17;
constexpr int kCaptionWidth = 88;

// The rows' captions, in the language of the catalogue loaded when asked.
std::array<QString, GameDetailsPanel::RowCount> captions()
{
    // The position of a text is its Row number, and place() goes down the rows in that order, so
    // moving an entry here without the enum and valueNames() gives a value the wrong caption. The
    // macro marks the texts for extraction; the translation itself happens in the loop below.
    static constexpr std::array<const char *, GameDetailsPanel::RowCount> kTexts{
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Year:"),
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Manufacturer:"),
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Clone of:"),
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Driver:"),
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "ROM check:"),
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Played:"),
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Last played:"),
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Speed:"),
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Options:"),
        QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "DOSBox:"),
    };
    std::array<QString, GameDetailsPanel::RowCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = QCoreApplication::translate("kivrel::GameDetailsPanel", kTexts[i]);
    return texts;
}

// The value labels' object names, by Row. They are not translated, so they can be built once and
// kept; the caption labels use the same names with "Caption" appended.
const std::array<QString, GameDetailsPanel::RowCount> &valueNames()
{
    static const std::array<QString, GameDetailsPanel::RowCount> names{
        u"lblYear"_s,   u"lblManufacturer"_s, u"lblCloneOf"_s, u"lblDriver"_s,  u"lblRomCheck"_s,
        u"lblPlayed"_s, u"lblLastPlayed"_s,   u"lblSpeed"_s,   u"lblOptions"_s, u"lblDosBoxSettings"_s,
    };
    return names;
}

// The step from one filter row to the next; the boxes are 22 high, which leaves 2 between them.
constexpr int kFilterRow = 24;

// One filter's texts. The name is the box's object name and is never translated; heard is its
// accessible name, which tells the two year boxes apart although they share one visible "Year:"
// caption.
struct FilterControl {
    const char *caption; // shown; empty for the second year
    const char *name;
    const char *heard;
};

// Indexed by the filter number, as m_filters and m_filterCaptions are. The order also sets the
// order of the rows on the page, with the second year drawn in the row of the first.
const std::array<FilterControl, GameDetailsPanel::FilterCount> &filterControls()
{
    static const std::array<FilterControl, GameDetailsPanel::FilterCount> controls{{
        {QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Players:"), "cmbPlayers",
         QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Players")},
        {QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Controls:"), "cmbControls",
         QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Controls")},
        {QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Screen:"), "cmbScreen",
         QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Screen")},
        {QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Year:"), "cmbYearFrom",
         QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Year from")},
        {"", "cmbYearTo", QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Year to")},
        {QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Manufacturer:"), "cmbManufacturerFilter",
         QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Manufacturer")},
        {QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Status:"), "cmbStatus",
         QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Status")},
        {QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Category:"), "cmbCategory",
         QT_TRANSLATE_NOOP("kivrel::GameDetailsPanel", "Category")},
    }};
    return controls;
}

} // namespace

GameDetailsPanel::GameDetailsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"gameDetails"_s);
    // Radio buttons exclude one another among the children of one parent, so these two belong to
    // the panel's parent and not to the panel. Their geometry is therefore not set in place()
    // either.
    m_showWorking = new QRadioButton(tr("Show Working ROMs"), parent); // with the page's other choices
    m_showWorking->setObjectName(u"optShowWorking"_s);
    m_showFavourites = new QRadioButton(tr("Show Favourites"), parent);
    m_showFavourites->setObjectName(u"optShowFavourites"_s);
    m_orderCaption = new QLabel(tr("Order:"), this);
    m_orderCaption->setObjectName(u"lblOrder"_s);
    m_orderCaption->setTextFormat(Qt::PlainText);
    m_order = new QComboBox(this);
    m_order->setObjectName(u"cmbOrder"_s);
    m_order->setAccessibleName(tr("Order"));
    m_orderCaption->setBuddy(m_order);
    // The first item added to an empty box becomes the current one, so the order starts as Title.
    m_order->addItems({tr("Title"), tr("Most played"), tr("Last played"), tr("Slowest first")});
    for (std::size_t i = 0; i < captions().size(); ++i) {
        m_captions[i] = new QLabel(captions()[i], this);
        m_captions[i]->setObjectName(valueNames()[i] + u"Caption"_s);
        m_captions[i]->setTextFormat(Qt::PlainText);
        m_values[i] = new QLabel(this);
        m_values[i]->setObjectName(valueNames()[i]);
        // A label left to itself guesses whether its text is rich text; plain text shows a value
        // holding tags or ampersands of markup as it is written.
        m_values[i]->setTextFormat(Qt::PlainText);
        // The caption labels its value: a screen reader hears "Year: 1981" once, the caption as the
        // value's label and the value as its name.
        m_captions[i]->setBuddy(m_values[i]);
    }
    // The ROM check's line, elided where it is long, is reached with Tab too: its whole text shows
    // as its tooltip while it has the focus.
    m_values[RomCheck]->setFocusPolicy(Qt::TabFocus);
    // eventFilter() compares the watched object with this label, so another row that should show
    // its tooltip on focus needs both a filter here and a case there.
    m_values[RomCheck]->installEventFilter(this);
    m_favourite = new QCheckBox(tr("Favourite"), this);
    m_favourite->setObjectName(u"chkFavourite"_s);
    m_picture = new QLabel(this);
    m_picture->setObjectName(u"imgPicture"_s);
    m_picture->setTextFormat(Qt::PlainText);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAccessibleName(tr("Picture"));
    m_progress = new QLabel(this);
    m_progress->setObjectName(u"lblCheckProgress"_s);
    m_progress->setTextFormat(Qt::PlainText);
    m_progress->hide();
    m_pages = new QTabBar(this);
    m_pages->setObjectName(u"tabDetails"_s);
    m_pages->setAccessibleName(tr("Details page"));
    m_pages->setDrawBase(false);
    m_pages->setExpanding(false);
    m_pages->addTab(tr("Picture"));
    m_pages->addTab(tr("History"));
    m_pages->addTab(tr("Filters"));
    // Connected after the tabs are added: the first addTab() already makes its tab current and
    // signals it, and showPage() would then use history and filter widgets that do not exist yet.
    // The tab's index is cast to Page, so the tabs must be added in the order of that enum's
    // values.
    connect(m_pages, &QTabBar::currentChanged, this, [this](int page) { showPage(Page(page)); });
    m_history = new QPlainTextEdit(this);
    m_history->setObjectName(u"txtHistory"_s);
    m_history->setAccessibleName(tr("History"));
    m_history->setReadOnly(true);
    m_history->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_history->setPlaceholderText(tr("No history known for this game."));
    m_historySources = new QLabel(this);
    m_historySources->setObjectName(u"lblHistorySources"_s);
    m_historySources->setTextFormat(Qt::PlainText);
    m_historyFile = new QPushButton(tr("history.dat…"), this);
    m_historyFile->setObjectName(u"cmdHistoryFile"_s);
    m_historyFile->setToolTip(tr("Choose the history.dat the histories are read from."));
    m_mameinfoFile = new QPushButton(tr("mameinfo.dat…"), this);
    m_mameinfoFile->setObjectName(u"cmdMameInfoFile"_s);
    m_mameinfoFile->setToolTip(tr("Choose the mameinfo.dat the histories are read from where history.dat has none."));
    m_filterArea = new QScrollArea(this);
    m_filterArea->setObjectName(u"areaFilters"_s);
    m_filterArea->setFrameShape(QFrame::NoFrame);
    m_filterArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; setWidget() further down hands it to the scroll area, which then owns
    // it.
    m_filterPage = new QWidget;
    m_filterPage->setObjectName(u"pageFilters"_s);
    const QString unknown = tr("A game Kivrel has no information on is not listed while this filter is set.");
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        const FilterControl &c = filterControls()[i];
        // The empty caption of the second year is not looked up as a translation; its text "to" is
        // set after the loop.
        m_filterCaptions[i] = new QLabel(*c.caption ? tr(c.caption) : QString(), m_filterPage);
        m_filterCaptions[i]->setObjectName(QString::fromLatin1(c.name) + u"Caption"_s);
        m_filterCaptions[i]->setTextFormat(Qt::PlainText);
        m_filters[i] = new QComboBox(m_filterPage);
        m_filters[i]->setObjectName(QString::fromLatin1(c.name));
        m_filters[i]->setAccessibleName(tr(c.heard));
        // The caption labels its box for assistive technology, which names a closed box by its value.
        m_filterCaptions[i]->setBuddy(m_filters[i]);
        m_filters[i]->setToolTip(unknown);
        // With this policy the size hint follows the minimum length set on the next line, not the
        // longest entry, so a box with long names does not ask for more width.
        m_filters[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_filters[i]->setMinimumContentsLength(4);
        // Being the first item, "Any" has index 0 and is the initial choice. The real choices
        // follow it: in the screen filter Horizontal is 1 and Vertical is 2.
        m_filters[i]->addItem(tr("Any"));
    }
    m_filterCaptions[FilterYearTo]->setText(tr("to", "the year filter: from one year to another"));
    m_filterCaptions[FilterYearTo]->setAlignment(Qt::AlignCenter);
    m_filters[FilterScreen]->addItems({tr("Horizontal"), tr("Vertical")});
    // Replaces the general tooltip set in the loop, and carries that text along as its last
    // sentence.
    m_filters[FilterCategory]->setToolTip(
        tr("The categories of catver.ini, beside the emulator or chosen with \"catver.ini…\". %1").arg(unknown));
    m_hideMature = new QCheckBox(tr("Hide mature"), m_filterPage);
    m_hideMature->setObjectName(u"chkHideMature"_s);
    m_hideMature->setToolTip(tr("Leaves out the titles catver.ini marks as mature."));
    m_runsSlowly = new QCheckBox(tr("Runs slowly"), m_filterPage);
    m_runsSlowly->setObjectName(u"chkRunsSlowly"_s);
    // The percentage comes from the constant, so the tooltip follows when the threshold is
    // changed.
    m_runsSlowly->setToolTip(
        tr("Lists only the games whose last play measured less than %1 of full speed.").arg(speedPercent(kSlowShare)));
    m_categoryFile = new QPushButton(tr("catver.ini…"), m_filterPage);
    m_categoryFile->setObjectName(u"cmdCategoryFile"_s);
    m_categoryFile->setToolTip(tr("Choose the catver.ini the categories are read from."));
    m_clearFilters = new QPushButton(tr("All Any"), m_filterPage);
    m_clearFilters->setObjectName(u"cmdClearFilters"_s);
    m_clearFilters->setToolTip(tr("Sets every filter back to Any."));
    m_filterArea->setWidget(m_filterPage);
    setPicture(QImage());
    place();
    // No signal reached showPage() while the tabs were added, so this call is what hides the
    // history and filter widgets at the start.
    showPage(PicturePage);
}

// Reached from a click on a tab and from code. When the tab bar is on another page, setting its
// index runs this method a second time from inside; that nested call finds the index already right
// and goes no deeper, and both calls set the same visibility.
void GameDetailsPanel::showPage(Page page)
{
    if (m_pages->currentIndex() != int(page))
        m_pages->setCurrentIndex(int(page)); // comes back here through its signal
    m_picture->setVisible(page == PicturePage);
    m_history->setVisible(page == HistoryPage);
    m_historySources->setVisible(page == HistoryPage);
    m_historyFile->setVisible(page == HistoryPage);
    m_mameinfoFile->setVisible(page == HistoryPage);
    m_filterArea->setVisible(page == FiltersPage);
}

// An unchanged text is left alone, so that a repeated update does not throw a reader back to the
// top; a new one starts at its first line.
void GameDetailsPanel::setHistory(const QString &text)
{
    if (m_history->toPlainText() == text)
        return;
    m_history->setPlainText(text);
    m_history->verticalScrollBar()->setValue(0);
}

void GameDetailsPanel::setHistorySources(const QString &text)
{
    // Whole for the tooltip and a screen reader; the line shows what fits.
    const QString whole = text.size() > 2000 ? text.first(2000) + u'…' : text;
    m_historySources->setToolTip(whole);
    m_historySources->setAccessibleName(whole);
    // The middle is cut out, so the start and the end of the line stay readable. The width
    // measured is the one place() gave the label last.
    m_historySources->setText(
        m_historySources->fontMetrics().elidedText(whole, Qt::ElideMiddle, std::max(0, m_historySources->width())));
}

// Works downwards with y as the top of the next part. Widths and heights are held at 0 or more,
// since a narrow or low panel would make the differences negative. With ten value rows the
// favourite box is at 26 + 10 * 19 = 216, the tabs at 239 and the page at 263.
void GameDetailsPanel::place()
{
    const int w = width();
    int y = 0;
    m_orderCaption->setGeometry(0, y + 2, kCaptionWidth, kRowHeight);
    m_order->setGeometry(kCaptionWidth, y, std::max(0, w - kCaptionWidth), 21);
    y += 26;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        m_captions[i]->setGeometry(0, y, kCaptionWidth, kRowHeight);
        m_values[i]->setGeometry(kCaptionWidth, y, std::max(0, w - kCaptionWidth), kRowHeight);
        // After the geometry, because the text is elided to the label's new width.
        showValue(Row(i));
        y += kRowHeight + 2;
    }
    m_favourite->setGeometry(0, y, kCaptionWidth, 19);
    m_progress->setGeometry(kCaptionWidth, y, std::max(0, w - kCaptionWidth), 19);
    y += 23;
    m_pages->setGeometry(0, y, w, 24);
    y += 24;
    const QRect page(0, y, w, std::max(0, height() - y));
    m_picture->setGeometry(page);
    // The history above the line that says where it is read from and the buttons to choose it.
    const int textHeight = std::max(0, page.height() - kRowHeight - 2 - 24);
    m_history->setGeometry(0, y, w, textHeight);
    m_historySources->setGeometry(0, y + textHeight + 2, w, kRowHeight);
    m_historyFile->setGeometry(0, y + textHeight + kRowHeight + 4, w / 2, 22);
    // Takes the remainder, so an odd width loses no pixel: 301 is split into 150 and 151.
    m_mameinfoFile->setGeometry(w / 2, y + textHeight + kRowHeight + 4, w - w / 2, 22);
    m_filterArea->setGeometry(page);
    // The filters, one to a row: the caption at the left, the list filling the rest.
    const int inner = std::max(0, w - m_filterArea->verticalScrollBar()->sizeHint().width() - 2);
    int fy = 0;
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        // Placed together with FilterYearFrom below; skipping it here keeps fy from leaving an
        // empty row.
        if (i == std::size_t(FilterYearTo))
            continue;
        m_filterCaptions[i]->setGeometry(0, fy + 3, kCaptionWidth, kRowHeight);
        if (i == std::size_t(FilterYearFrom)) {
            // The two year boxes share what the caption and the 24 wide "to" leave. For an inner
            // width of 300 each gets (300 - 88 - 24) / 2 = 94: the first from 88 to 182, the
            // second from 206 to 300.
            const int half = std::max(0, (inner - kCaptionWidth - 24) / 2);
            m_filters[i]->setGeometry(kCaptionWidth, fy, half, 22);
            m_filterCaptions[FilterYearTo]->setGeometry(kCaptionWidth + half, fy + 3, 24, kRowHeight);
            m_filters[FilterYearTo]->setGeometry(kCaptionWidth + half + 24, fy, half, 22);
        } else {
            m_filters[i]->setGeometry(kCaptionWidth, fy, std::max(0, inner - kCaptionWidth), 22);
        }
        fy += kFilterRow;
    }
    // For an inner width of 300 the check box takes 0 to 110, the file button 110 to 210, and the
    // clear button starts at 212 and gets the remaining 88.
    const int third = inner / 3;
    m_hideMature->setGeometry(0, fy, third + 10, 22);
    m_categoryFile->setGeometry(third + 10, fy, third, 22);
    m_clearFilters->setGeometry(2 * third + 12, fy, std::max(0, inner - 2 * third - 12), 22);
    fy += kFilterRow;
    m_runsSlowly->setGeometry(0, fy, inner, 22);
    fy += kFilterRow;
    // The scroll area does not resize its widget by itself, so the page gets its height from the
    // rows just placed; that height decides whether there is anything to scroll.
    m_filterPage->resize(inner, fy);
    // Scales the kept picture again, now that its label has the new size. Starting from the
    // original each time avoids the blur of scaling an already scaled picture.
    setPicture(m_image);
}

void GameDetailsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Keeps the value whole in m_texts, from which value() and later resizes read, and lets
// showValue() derive the visible text. Without a tip of its own the row has the value as tooltip,
// cut after 2000 characters; a given tip is used uncut.
void GameDetailsPanel::setValue(Row row, const QString &value, const QString &tip)
{
    m_texts[std::size_t(row)] = value;
    QLabel *label = m_values[std::size_t(row)];
    label->setToolTip(tip.isEmpty() ? (value.size() > 2000 ? value.first(2000) + u'…' : value) : tip);
    showValue(row);
}

// Derives the label's text and accessible name from m_texts, so it can be repeated at any width: a
// row that was elided shows more again once the panel grows. A value of 2500 characters is
// measured by its first 300 and an ellipsis, and is heard as its first 2000 and an ellipsis.
void GameDetailsPanel::showValue(Row row)
{
    QLabel *label = m_values[std::size_t(row)];
    const QString &text = m_texts[std::size_t(row)];
    // A text of any length costs one pass over its first few hundred characters.
    const QString shown = text.size() > 300 ? text.first(300) + u'…' : text;
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(0, label->width())));
    // A screen reader hears the value whole where the screen elides it, after its caption (the
    // label it is labelled by); an empty value as "none", not as its caption again.
    const QString whole = text.isEmpty()       ? tr("none")
                          : text.size() > 2000 ? text.first(2000) + u'…'
                                               : text; // as its tooltip bounds it
    if (label->accessibleName() != whole)              // each change is told to assistive technology
        label->setAccessibleName(whole);
}

// Shows the ROM check's tooltip to keyboard users, and takes it away when the focus leaves. The
// result is the base class's, so the label still gets its focus events.
bool GameDetailsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_values[RomCheck] && event->type() == QEvent::FocusIn) {
        // Once the focus has settled: a tooltip hides at any other focus change.
        QTimer::singleShot(0, this, [label = m_values[RomCheck]] {
            if (label->hasFocus() && !label->toolTip().isEmpty())
                QToolTip::showText(label->mapToGlobal(QPoint(0, label->height())), label->toolTip(), label);
        });
    } else if (watched == m_values[RomCheck] && event->type() == QEvent::FocusOut) {
        QToolTip::hideText();
    }
    return QWidget::eventFilter(watched, event);
}

// An empty text hides the label, which stands in the favourite box's row, to the right of it.
void GameDetailsPanel::setProgress(const QString &text)
{
    m_progress->setText(text);
    m_progress->setVisible(!text.isEmpty());
}

// Translates at the time of the call, whereas the caption labels got their texts when the panel
// was built.
QString GameDetailsPanel::caption(Row row)
{
    return captions()[std::size_t(row)];
}

// The value as it was set, not the shortened text on the label.
QString GameDetailsPanel::value(Row row) const
{
    return m_texts[std::size_t(row)];
}

// Also called by place() with m_image itself, where the assignment changes nothing. A null picture
// gives the words "no picture"; a real one whose label has no area yet leaves the label blank
// until a resize brings it back here.
void GameDetailsPanel::setPicture(const QImage &picture)
{
    m_image = picture;
    if (picture.isNull() || m_picture->width() <= 0 || m_picture->height() <= 0) {
        // The pixmap goes first: a label holds either a pixmap or a text, and setting a pixmap
        // afterwards could clear the words.
        m_picture->setPixmap(QPixmap());
        m_picture->setText(picture.isNull() ? tr("no picture") : QString());
        return;
    }
    m_picture->setText(QString());
    // Fits the picture inside the label with its proportions kept, enlarging small ones too: 640
    // by 480 in a label of 200 by 100 becomes 133 by 100, centred by the label's alignment.
    m_picture->setPixmap(
        QPixmap::fromImage(picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace kivrel
