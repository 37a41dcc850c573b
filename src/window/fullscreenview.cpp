#include "window/fullscreenview.h"

#include "catalogue/session.h"
#include "platform/gamepad.h"
#include "window/announcementlabel.h"
#include "window/elidedlabel.h"
#include "window/gamedetails.h"
#include "window/gamefind.h"
#include "window/messagetext.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Text from files is shown at most this long.
constexpr qsizetype kShownLength = 200;

// The ellipsis counts towards the limit: a text of 250 characters is cut to 199 and gets one more,
// 200 in all. A text of exactly 200 stays whole.
QString bounded(QString text)
{
    if (text.size() > kShownLength) {
        text.truncate(kShownLength - 1);
        text.append(u'\u2026');
    }
    return text;
}

// Plain text, so that a title or a line from a file holding something like "<b>" is shown as
// written and not read as markup. The parent owns the label.
QLabel *plainLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The game list's title without the quotes the emulator's listing puts around it.
QString withoutQuotes(const QString &title)
{
    // The length test keeps a title that is a single quote character from counting as both its
    // opening and its closing quote, which would ask mid() for a negative length.
    if (title.size() >= 2 && title.front() == u'"' && title.back() == u'"')
        return title.mid(1, title.size() - 2);
    return title;
}

} // namespace

GameDetails sessionDetails(const Session &session, const QModelIndex &current)
{
    const std::optional<SelectedGame> &selected = session.selected();
    if (!current.isValid() || !selected)
        return {};
    GameDetails details;
    details.title = bounded(withoutQuotes(current.data(Qt::DisplayRole).toString()));
    details.lines = {{QCoreApplication::translate("kivrel::FullScreenView", "ROM set:"), bounded(selected->romSet)},
                     {QCoreApplication::translate("kivrel::FullScreenView", "Available:"),
                      session.isSelectedPresent() ? QCoreApplication::translate("kivrel::FullScreenView", "Yes")
                                                  : QCoreApplication::translate("kivrel::FullScreenView", "No")}};
    const DetailTexts texts = detailTexts(session);
    // Options and DOSBox's settings are named here only where the game has its own.
    const bool ownOptions = session.ownOptionCount(selected->romSet) > 0;
    const bool ownTuning = session.hasOwnTuning(selected->romSet);
    for (int row = 0; row < GameDetailsPanel::RowCount; ++row) {
        if ((row == GameDetailsPanel::Options && !ownOptions) || (row == GameDetailsPanel::DosBox && !ownTuning))
            continue;
        if (const QString &value = texts[std::size_t(row)].value; !value.isEmpty())
            details.lines.emplace_back(GameDetailsPanel::caption(GameDetailsPanel::Row(row)), bounded(value));
    }
    details.picture = selectedGamePicture(session);
    return details;
}

// The window's message box while the view is open: its messages are shown in the view, where the
// player looks; questions still come as the box they are.
class FullScreenView::ViewMessageBox final : public MessageBox {
public:
    ViewMessageBox(MessageBox *inner, FullScreenView *view) : m_inner(inner), m_view(view) {}
    void show(const QString &text, const QString &title) override
    {
        if (!m_view->showMessage(text))
            m_inner->show(text, title);
    }
    void showWithQuote(const QString &text, const QString &quote, const QString &title) override
    {
        if (!m_view->showMessage(text, quote))
            m_inner->showWithQuote(text, quote, title);
    }
    void showThen(const QString &text, const QString &title, const std::function<void()> &then) override
    {
        if (m_view->showMessage(text))
            then();
        else
            m_inner->showThen(text, title, then);
    }
    void askThen(const QString &text, const QString &title, const std::function<void(bool ok)> &answered) override
    {
        m_inner->askThen(text, title, answered);
    }

private:
    // Neither pointer is owned: the inner box and the view must both outlive this object.
    MessageBox *m_inner;
    FullScreenView *m_view;
};

FullScreenView::FullScreenView(Session &session, ProgramStart *programs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_programs(programs),
      m_details([&session](const QModelIndex &current) { return sessionDetails(session, current); })
{
    setObjectName(u"fullScreenView"_s);
    setWindowTitle(tr("Kivrel"));

    // Light text on a dark ground, the selected game in amber, whether the list has the focus
    // or not.
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Window, QColor(0x10, 0x10, 0x18));
        colours.setColor(group, QPalette::Base, QColor(0x10, 0x10, 0x18));
        colours.setColor(group, QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        colours.setColor(group, QPalette::Text, QColor(0xee, 0xee, 0xee));
        colours.setColor(group, QPalette::Highlight, QColor(0xf0, 0xb0, 0x00));
        colours.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(colours);
    setAutoFillBackground(true);

    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_show = plainLabel(this, u"fullScreenShow"_s);
    m_find = plainLabel(this, u"fullScreenFind"_s);
    m_find->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_show, 1);
    top->addWidget(m_find, 1);
    root->addLayout(top);

    auto *body = new QHBoxLayout;
    m_list = new UniformListView(this);
    m_list->setObjectName(u"fullScreenList"_s);
    m_list->setAccessibleName(tr("Games"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // One height for every row: moving through 45,000 titles lays out nothing.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->installEventFilter(this);
    // The marks before each title, as in the desktop window's list.
    m_list->setItemDelegate(gameMarkDelegate(m_list));
    body->addWidget(m_list, 3);

    auto *details = new QVBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setObjectName(u"fullScreenPicture"_s);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->hide();
    m_title = plainLabel(this, u"fullScreenTitle"_s);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wrapped to the details' width, whatever its length: no title widens the view.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setMinimumWidth(1);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_lines = new QGridLayout;
    m_lines->setColumnStretch(1, 1);
    details->addWidget(m_picture);
    details->addWidget(m_title);
    details->addLayout(m_lines);
    details->addStretch(1);
    body->addLayout(details, 2);
    root->addLayout(body, 1);

    // Under the list: what was said last, and the keys.
    m_status = new AnnouncementLabel(this);
    m_status->setObjectName(u"fullScreenStatus"_s);
    root->addWidget(m_status);
    m_keys = new ElidedLabel(this);
    m_keys->setObjectName(u"fullScreenKeys"_s);
    static_cast<ElidedLabel *>(m_keys)->setWholeText(
        tr("Enter: run   Esc: back   Up, Down: move   letters: find   Ctrl+R: random   Ctrl+P: players"));
    root->addWidget(m_keys);

    m_message = new QFrame(this);
    m_message->setObjectName(u"fullScreenMessage"_s);
    m_message->setFrameShape(QFrame::Box);
    m_message->setLineWidth(3);
    m_message->setAutoFillBackground(true);
    QPalette messageColours = colours;
    messageColours.setColor(QPalette::Window, QColor(0x20, 0x20, 0x40));
    messageColours.setColor(QPalette::WindowText, QColor(0xf0, 0xb0, 0x00));
    m_message->setPalette(messageColours);
    auto *messageLayout = new QVBoxLayout(m_message);
    m_messageText = new MessageText(m_message);
    m_messageText->textLabel()->setObjectName(u"fullScreenMessageText"_s);
    m_messageText->quoteLabel()->setObjectName(u"fullScreenMessageQuote"_s);
    // In letters this large the emulator's lines are wider than the box: wrapped, every word seen.
    m_messageText->setQuoteWrapped(true);
    m_messageHint = new QLabel(tr("Press A or Enter to close."), m_message);
    m_messageHint->setTextFormat(Qt::PlainText);
    m_messageHint->setAlignment(Qt::AlignRight);
    messageLayout->addWidget(m_messageText);
    messageLayout->addWidget(m_messageHint);
    m_message->hide();

    m_action = new QAction(tr("Full Screen"), this);
    m_action->setObjectName(u"menuFullScreen"_s);
    m_action->setShortcut(QKeySequence(Qt::Key_F11));
    connect(m_action, &QAction::triggered, this, &FullScreenView::open);

    // The session's games, selected here and there alike: a game chosen here is the session's
    // selection, and the session's selection, made anywhere, is the current game here.
    m_list->setModel(&m_session.games());
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid()) {
            if (current.row() != m_session.selectedRow())
                m_session.selectRow(current.row());
            m_list->scrollTo(current);
        } else {
            refreshDetails();
        }
    });
    connect(&m_session, &Session::selectionChanged, this, &FullScreenView::followSelection);
    // The details stay live: a play counted, a mark set, a check's result.
    connect(&m_session, &Session::gameKnowledgeChanged, this, &FullScreenView::refreshDetails);
    connect(&m_session, &Session::findTextChanged, this, &FullScreenView::showFindText);
    connect(&m_session, &Session::filtersChanged, this, &FullScreenView::showChoice);
}

void FullScreenView::showChoice()
{
    // The "Show …" choice, and the players the filter asks for when it asks.
    QString text = shownChoiceCaption(m_session.games().shown());
    if (const int players = m_session.filters().players; players > 0)
        text = tr("%1  ·  Players: %2", "the games shown, the players the filter asks for")
                   .arg(text, QLocale().toString(players));
    if (!m_session.filters().isAny())
        text = tr("%1  ·  filtered", "the games shown").arg(text);
    m_show->setText(text);
}

void FullScreenView::cyclePlayers()
{
    // Any, then each player count the games name, then Any again.
    const QList<int> &counts = m_session.games().filterChoices().players;
    GameFilters filters = m_session.filters();
    // Any is 0, which is not among the counts, so indexOf() gives -1 and the next position is 0,
    // the first count. With counts 1, 2 and 4 the presses give 1, 2, 4 and then 0 again. A count
    // no longer in the list also goes on to the first one, and an empty list gives Any.
    const qsizetype at = counts.indexOf(filters.players);
    filters.players = at + 1 < counts.size() ? counts[at + 1] : 0;
    m_session.setFilters(filters);
    // The new filter may have dropped the current game from the list; the first game left then
    // becomes the current one, so that Enter has something to run.
    selectFirstWhenNone();
    showChoice();
}

FullScreenView::~FullScreenView() = default;

// The caller owns the box returned, but that box only points to inner and to this view.
std::unique_ptr<MessageBox> FullScreenView::messagesOver(MessageBox *inner)
{
    return std::make_unique<ViewMessageBox>(inner, this);
}

void FullScreenView::followSelection()
{
    const int row = m_session.selectedRow();
    // A negative row means that the session has no selection here, and the list is then left as it
    // is. The comparison avoids setting an index that is already current.
    if (row >= 0 && m_list->currentIndex().row() != row)
        m_list->setCurrentIndex(m_session.games().index(row));
    refreshDetails();
}

QString shownChoiceCaption(GameModel::Shown shown)
{
    switch (shown) {
    case GameModel::Shown::All: return QCoreApplication::translate("kivrel::FormMain", "Show All ROMs");
    case GameModel::Shown::Available: return QCoreApplication::translate("kivrel::FormMain", "Show Available ROMs");
    case GameModel::Shown::Working: return QCoreApplication::translate("kivrel::FormMain", "Show Working ROMs");
    case GameModel::Shown::Favourites: return QCoreApplication::translate("kivrel::FormMain", "Show Favourites");
    }
    return {};
}

void FullScreenView::open()
{
    followSelection();
    selectFirstWhenNone();
    // The "Show …" choice of the Games page, whichever it is.
    showChoice();
    // Letters a sixteenth of the screen's height tall at most, readable from across a room.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const int height = screen ? screen->geometry().height() : 768;
    QFont large = font();
    large.setPixelSize(qBound(18, height / 24, 72));
    setFont(large);
    // The game's lines and the legend smaller, so that every line of the details fits the screen
    // beside the picture and the title.
    QFont smaller = large;
    smaller.setPixelSize(qBound(14, height / 36, 48));
    for (const auto &[caption, value] : m_lineLabels) {
        caption->setFont(smaller);
        value->setFont(smaller);
    }
    m_keys->setFont(smaller);
    m_status->setFont(smaller);
    // A caption and its value a letter's width apart, however long the caption is in the player's
    // language.
    m_lines->setHorizontalSpacing(QFontMetrics(smaller).horizontalAdvance(u'M'));

    // The whole screen also where no window manager makes a full-screen window so (a cabinet's
    // bare X server).
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    // Once open at its size: the details, the picture scaled to it.
    followFind();
    emit opened();
    raise();
    activateWindow();
    m_list->setFocus(Qt::OtherFocusReason);
    if (m_list->currentIndex().isValid())
        m_list->scrollTo(m_list->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void FullScreenView::leave()
{
    // Leaving twice does nothing the second time, so left() is emitted once for each time the view
    // was open.
    if (!isOpen())
        return;
    m_message->hide();
    // Messages still waiting are dropped with the one shown; the next opening starts without them.
    m_waiting.clear();
    hide();
    emit left();
}

void FullScreenView::bringToFront()
{
    if (!isOpen())
        return;
    raise();
    activateWindow();
    m_list->setFocus(Qt::OtherFocusReason);
    if (m_list->currentIndex().isValid())
        m_list->scrollTo(m_list->currentIndex());
}

bool FullScreenView::showMessage(const QString &text, const QString &quote)
{
    if (!isOpen())
        return false;
    // Only the text is stored while another message is up. closeMessage() takes the oldest one
    // next, so messages are read in the order they came, and the caller gets true at once.
    if (m_message->isVisible()) {
        m_waiting.emplace_back(text, quote);
        return true;
    }
    m_messageText->setMessage(text, quote);
    m_message->show();
    placeMessage();
    m_message->raise();
    return true;
}

QString FullScreenView::shownMessage() const
{
    return m_message->isVisible() ? m_messageText->message() : QString();
}

void FullScreenView::closeMessage()
{
    if (m_waiting.empty()) {
        m_message->hide();
        return;
    }
    // The pair is copied out before erase(), which destroys the element it came from. The box
    // stays visible from one message to the next and is only filled and sized anew.
    const auto [text, quote] = m_waiting.front();
    m_waiting.erase(m_waiting.begin());
    m_messageText->setMessage(text, quote);
    placeMessage();
}

void FullScreenView::placeMessage()
{
    // Seven tenths of the screen wide; as tall as its text, at most nine tenths of the screen,
    // the hint under it included.
    const int width = this->width() * 7 / 10;
    const QMargins margins = m_message->contentsMargins() + m_message->layout()->contentsMargins();
    // The part of the box's height that is not message text: the margins of frame and layout, the
    // gap between text and hint, and the hint itself. It is taken off the limit first and added
    // back to the box's height below.
    const int around =
        margins.top() + margins.bottom() + m_message->layout()->spacing() + m_messageHint->sizeHint().height();
    const int textWidth = width - margins.left() - margins.right();
    // In a view of 1920 by 1080 the box is 1344 wide and at most 972 high, and it starts 288 from
    // the left. Only the height of the fitted size is used: the text always gets the full inner
    // width, so short messages have a box as wide as long ones.
    const QSize text = m_messageText->fittedSize(textWidth, this->height() * 9 / 10 - around);
    m_messageText->setFixedSize(textWidth, text.height());
    m_message->setFixedSize(width, text.height() + around);
    m_message->move((this->width() - width) / 2, (this->height() - m_message->height()) / 2);
}

// The focus stays on the list while a message is shown, so the message never gets these keys
// itself; its scroll bars are moved through their actions instead. Other keys fall through without
// effect.
void FullScreenView::scrollMessage(int key)
{
    QScrollBar *bar = m_messageText->verticalScrollBar();
    switch (key) {
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Home: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case Qt::Key_End: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
    case Qt::Key_Left: m_messageText->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right:
        m_messageText->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default: break;
    }
}

void FullScreenView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picture's size is derived from the view's height, so it is scaled again from m_image,
    // not from the pixmap already scaled, and loses nothing over several resizes.
    showPicture();
    if (m_message->isVisible())
        placeMessage();
}

void FullScreenView::setDetailsSource(DetailsSource source)
{
    m_details = std::move(source);
    refreshDetails();
}

void FullScreenView::showPicture()
{
    if (m_image.isNull()) {
        m_picture->clear();
        m_picture->hide();
        return;
    }
    // A third of the screen's height at most, a third wider than high.
    const int side = qMax(64, height() / 3);
    // At a height of 1080 the picture must fit into 480 by 360: one of 640 by 480 fills that, one
    // of 224 by 288 becomes 280 by 360. Small pictures are enlarged in the same way. Below a
    // height of 192 the side stays at 64.
    const QSize size = m_image.size().scaled(side * 4 / 3, side, Qt::KeepAspectRatio);
    // Skips the smooth scaling when the size is unchanged. That is right only for the same
    // picture, so refreshDetails() clears the label before it calls this with another one.
    if (m_picture->pixmap().size() != size || m_picture->isHidden()) {
        m_picture->setPixmap(QPixmap::fromImage(m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        m_picture->show();
    }
}

void FullScreenView::refreshDetails()
{
    if (!isOpen())
        return; // read when it opens
    GameDetails details = m_details ? m_details(m_list->currentIndex()) : GameDetails{};
    m_title->setText(details.title);
    if (details.picture.isNull() || details.picture.cacheKey() != m_image.cacheKey()) {
        m_image = std::move(details.picture);
        m_picture->clear();
        showPicture();
    }
    // The labels of the lines are made once and reused.
    while (m_lineLabels.size() < details.lines.size()) {
        const int row = int(m_lineLabels.size());
        QLabel *caption = plainLabel(this, u"fullScreenCaption%1"_s.arg(row));
        // One line, cut with "…" where it is longer than the room: never clipped above or below.
        auto *value = new ElidedLabel(this);
        value->setObjectName(u"fullScreenValue%1"_s.arg(row));
        caption->setFont(m_keys->font());
        value->setFont(m_keys->font());
        // The caption is the value's label: "ROM check: Good" is heard once.
        caption->setBuddy(value);
        m_lines->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignTop);
        m_lines->addWidget(value, row, 1);
        m_lineLabels.emplace_back(caption, value);
    }
    for (std::size_t i = 0; i < m_lineLabels.size(); ++i) {
        const bool used = i < details.lines.size();
        const QString caption = used ? details.lines[i].first : QString();
        const QString value = used ? details.lines[i].second : QString();
        m_lineLabels[i].first->setText(caption);
        static_cast<ElidedLabel *>(m_lineLabels[i].second)->setWholeText(value);
        m_lineLabels[i].first->setVisible(used);
        m_lineLabels[i].second->setVisible(used);
    }
}

void FullScreenView::announce(const QString &text)
{
    if (isOpen())
        m_status->announce(text);
    else
        m_status->setWholeText(text);
}

void FullScreenView::setEmptyText(const QString &text)
{
    if (text == m_emptyText)
        return;
    m_emptyText = text;
    m_list->setAccessibleDescription(text);
}

void FullScreenView::selectFirstWhenNone()
{
    QAbstractItemModel *model = m_list->model();
    // A current game is left alone, and an empty list stays without one; callers must still check
    // that the current index is valid.
    if (model && !m_list->currentIndex().isValid() && model->rowCount() > 0)
        m_list->setCurrentIndex(model->index(0, 0));
}

// With replace the text becomes the whole find text, as Backspace needs; without it the text is
// added to the end, as for a typed letter.
void FullScreenView::typeIntoFind(const QString &text, bool replace)
{
    // The game selected stays selected when the new text still finds it.
    const QString selected = m_list->currentIndex().data(Qt::DisplayRole).toString();
    m_session.setFindText(replace ? text : m_session.findText() + text);
    const GameModel &model = m_session.games();
    // Needed only when the new text has left the list without a current game. The game is then
    // looked for by its exact title from the top, and the first match is taken; if there is none,
    // followFind() selects the first game.
    if (!selected.isEmpty() && !m_list->currentIndex().isValid()) {
        const QModelIndexList found =
            model.match(model.index(0, 0), Qt::DisplayRole, selected, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            m_list->setCurrentIndex(found.front());
    }
    followFind();
}

void FullScreenView::showFindText()
{
    const QString &text = m_session.findText();
    if (text.isEmpty())
        m_find->clear();
    else
        m_find->setText(tr("Find: %1   %2").arg(bounded(text), shownCountText(m_session.games())));
}

void FullScreenView::followFind()
{
    showFindText();
    // Before the details are read, so that they describe the game selected here and not an empty
    // list position.
    selectFirstWhenNone();
    refreshDetails();
}

// A key that handleKey() takes is kept from the list, whose own handling would otherwise act on it
// too, for example by searching for a typed letter.
bool FullScreenView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool FullScreenView::handleKey(QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const int code = key->key();
    const bool enter = code == Qt::Key_Return || code == Qt::Key_Enter;
    if (m_message->isVisible()) {
        // A message waits for its answer; nothing else is acted on meanwhile but its scrolling.
        if (enter || code == Qt::Key_Escape || code == Qt::Key_Space)
            closeMessage();
        else
            scrollMessage(code);
        return true;
    }
    if (modifiers == Qt::ControlModifier && code == Qt::Key_R) {
        pickRandom();
        return true;
    }
    if (modifiers == Qt::ControlModifier && code == Qt::Key_P) {
        cyclePlayers();
        return true;
    }
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;
    switch (code) {
    case Qt::Key_Escape:
    case Qt::Key_F11: leave(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The game selected here; with none listed, Run Game says why nothing runs.
        emit runWanted();
        return true;
    case Qt::Key_Backspace: {
        const QString text = m_session.findText();
        if (!text.isEmpty())
            typeIntoFind(text.chopped(1), true);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return false; // the list moves
    default: break;
    }
    const QString text = key->text();
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); })) {
        typeIntoFind(text, false);
        return true;
    }
    return false;
}

void FullScreenView::pickRandom()
{
    // The list is not moved here: followSelection() does that when the session signals its new
    // selection. The scroll then puts the game in the middle, where currentChanged would only
    // bring it into sight.
    if (m_session.selectRandom())
        m_list->scrollTo(m_list->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void FullScreenView::closeEvent(QCloseEvent *event)
{
    // Closing the view goes back to the desktop window; the program goes on.
    event->ignore();
    leave();
}

bool FullScreenView::gameRunning() const
{
    // Without a ProgramStart no game counts as running. Otherwise one does for as long as
    // waitForLast(0) returns false.
    return m_programs && !m_programs->waitForLast(0);
}

void FullScreenView::attachGamepads(Gamepads *pads)
{
    // The pads are looked at only while Kivrel is the active program: while DOSBox has the game,
    // its presses are the game's.
    const auto listen = [pads](Qt::ApplicationState state) { pads->setListening(state == Qt::ApplicationActive); };
    // With pads as the context object the connection ends when they are destroyed, so the pointer
    // in the lambda is not used after that.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, pads, listen);
    // The signal reports only changes, so the present state has to be passed on once by hand.
    listen(QGuiApplication::applicationState());
    connect(pads, &Gamepads::action, this, &FullScreenView::padAction);
}

void FullScreenView::padAction(PadAction action)
{
    // Not while another program or a dialog has the player, nor while a game runs.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive || QApplication::activeModalWidget() ||
        !isEnabled() || (parentWidget() && !parentWidget()->isEnabled()) || gameRunning())
        return;
    // Open is the one action that works while the view is closed; once it is open, Open does
    // nothing.
    if (!isOpen()) {
        if (action == PadAction::Open)
            open();
        return;
    }
    // A message takes every action, as in handleKey(): Run and Back close it, the moves scroll it,
    // and the others are swallowed so that they do not act on the list behind it.
    if (m_message->isVisible()) {
        if (action == PadAction::Run || action == PadAction::Back)
            closeMessage();
        else if (action == PadAction::Up || action == PadAction::Down)
            scrollMessage(action == PadAction::Up ? Qt::Key_Up : Qt::Key_Down);
        else if (action == PadAction::PageUp || action == PadAction::PageDown)
            scrollMessage(action == PadAction::PageUp ? Qt::Key_PageUp : Qt::Key_PageDown);
        return;
    }
    // The event goes to the list and so through eventFilter(): Run does just what Enter does, and
    // a move takes the list's own handling. sendEvent() returns after delivery, so an event on the
    // stack is enough.
    const auto press = [this](Qt::Key code) {
        QKeyEvent key(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &key);
    };
    switch (action) {
    case PadAction::Up: press(Qt::Key_Up); break;
    case PadAction::Down: press(Qt::Key_Down); break;
    case PadAction::PageUp: press(Qt::Key_PageUp); break;
    case PadAction::PageDown: press(Qt::Key_PageDown); break;
    case PadAction::Run: press(Qt::Key_Return); break;
    case PadAction::Back: leave(); break;
    // The view only asks for the change; it does not set the mark itself.
    case PadAction::Favourite:
        if (m_list->currentIndex().isValid())
            emit favouriteToggleWanted(m_list->currentIndex());
        break;
    case PadAction::Random: pickRandom(); break;
    case PadAction::Open: break;
    }
}

} // namespace kivrel
