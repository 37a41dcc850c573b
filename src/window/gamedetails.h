#pragma once

#include <QImage>
#include <QWidget>

#include <array>

class QAbstractItemDelegate;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabBar;

namespace kivrel {

class GameModel;
class Session;

// The selected game as the game model knows it, beside the game list: caption labels with their
// values to the right, in the style of "Available:", the player's own marks and the game's
// picture. It shows what it is told; it holds no state of its own.
class GameDetailsPanel : public QWidget {
    Q_OBJECT

public:
    explicit GameDetailsPanel(QWidget *parent);

    // The rows, in their order on the panel.
    enum Row { Year, Manufacturer, CloneOf, Driver, RomCheck, Played, LastPlayed, Speed, Options, DosBox, RowCount };

    // Sets a row's value (plain text, elided to the panel's width; the whole text in its tooltip
    // when tip is empty, else tip).
    void setValue(Row row, const QString &value, const QString &tip = QString());
    QString value(Row row) const;
    QLabel *valueLabel(Row row) const { return m_values[std::size_t(row)]; }
    static QString caption(Row row);
    const QImage &image() const { return m_image; }

    // What the ROM check is doing ("Checking ROMs: 12 of 100"); empty: nothing.
    void setProgress(const QString &text);
    QLabel *progress() const { return m_progress; }

    // The game's picture, scaled to fit; a null image shows "no picture".
    void setPicture(const QImage &picture);
    QLabel *picture() const { return m_picture; }

    // The choices beside "Show All ROMs" and "Show Available ROMs", the list's order, and the
    // favourite mark of the selected game.
    QRadioButton *showWorking() const { return m_showWorking; }
    QRadioButton *showFavourites() const { return m_showFavourites; }
    QComboBox *order() const { return m_order; }
    QCheckBox *favourite() const { return m_favourite; }

    // Under the rows, one of three pages at a time, chosen by the tabs: the picture, the game's
    // history text, the filters of the game list.
    enum Page { PicturePage, HistoryPage, FiltersPage };
    QTabBar *pages() const { return m_pages; }
    void showPage(Page page);
    // The history text (plain, read only, scrolled to its top when it changes).
    void setHistory(const QString &text);
    QPlainTextEdit *history() const { return m_history; }
    // Under the history: where history.dat and mameinfo.dat are read from (plain text), and a
    // button to choose each.
    void setHistorySources(const QString &text);
    QPushButton *historyFile() const { return m_historyFile; }
    QPushButton *mameinfoFile() const { return m_mameinfoFile; }
    // The filters: each list begins with "Any".
    enum Filter {
        FilterPlayers,
        FilterControls,
        FilterScreen,
        FilterYearFrom,
        FilterYearTo,
        FilterManufacturer,
        FilterStatus,
        FilterCategory,
        FilterCount
    };
    QComboBox *filter(Filter which) const { return m_filters[std::size_t(which)]; }
    QCheckBox *hideMature() const { return m_hideMature; }
    QCheckBox *runsSlowly() const { return m_runsSlowly; }
    QPushButton *categoryFile() const { return m_categoryFile; }
    QPushButton *clearFilters() const { return m_clearFilters; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // Places the rows for the panel's size (also done whenever it is resized while shown).
    void place();

private:
    void showValue(Row row);

    std::array<QLabel *, RowCount> m_captions{};
    std::array<QLabel *, RowCount> m_values{};
    std::array<QString, RowCount> m_texts{};
    QRadioButton *m_showWorking = nullptr;
    QRadioButton *m_showFavourites = nullptr;
    QLabel *m_orderCaption = nullptr;
    QComboBox *m_order = nullptr;
    QCheckBox *m_favourite = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_progress = nullptr;
    QTabBar *m_pages = nullptr;
    QPlainTextEdit *m_history = nullptr;
    QLabel *m_historySources = nullptr;
    QPushButton *m_historyFile = nullptr;
    QPushButton *m_mameinfoFile = nullptr;
    QScrollArea *m_filterArea = nullptr;
    QWidget *m_filterPage = nullptr;
    std::array<QComboBox *, FilterCount> m_filters{};
    std::array<QLabel *, FilterCount> m_filterCaptions{};
    QCheckBox *m_hideMature = nullptr;
    QCheckBox *m_runsSlowly = nullptr;
    QPushButton *m_categoryFile = nullptr;
    QPushButton *m_clearFilters = nullptr;
    QImage m_image;
};

// The selected game's details as both views show them: each row's value and its tooltip (empty:
// the value), all empty when no game is selected.
struct DetailText {
    QString value;
    QString tip;
};
using DetailTexts = std::array<DetailText, GameDetailsPanel::RowCount>;
DetailTexts detailTexts(const Session &session);
// Paints each game's marks (its ROM check, the favourite star) before its title, for a list on a
// light or a dark ground.
QAbstractItemDelegate *gameMarkDelegate(QObject *parent);

// The selected game's picture from the emulator's SNAP folder (its own, else its parent's); null
// when there is none or it cannot be read.
QImage selectedGamePicture(const Session &session);

} // namespace kivrel
