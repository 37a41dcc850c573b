#include "window/gamedetails.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

constexpr int kRowHeight = 17;
constexpr int kCaptionWidth = 88;

const std::array<QString, GameDetailsPanel::RowCount> &captions()
{
    static const std::array<QString, GameDetailsPanel::RowCount> texts{
        u"Year:"_s,      u"Manufacturer:"_s, u"Clone of:"_s,    u"Driver:"_s,
        u"ROM check:"_s, u"Played:"_s,       u"Last played:"_s, u"Options:"_s,
    };
    return texts;
}

const std::array<QString, GameDetailsPanel::RowCount> &valueNames()
{
    static const std::array<QString, GameDetailsPanel::RowCount> names{
        u"lblYear"_s,     u"lblManufacturer"_s, u"lblCloneOf"_s,    u"lblDriver"_s,
        u"lblRomCheck"_s, u"lblPlayed"_s,       u"lblLastPlayed"_s, u"lblOptions"_s,
    };
    return names;
}

} // namespace

GameDetailsPanel::GameDetailsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"gameDetails"_s);
    m_showWorking = new QRadioButton(u"Show Working ROMs"_s, parent); // with the page's other choices
    m_showWorking->setObjectName(u"optShowWorking"_s);
    m_showFavourites = new QRadioButton(u"Show Favourites"_s, parent);
    m_showFavourites->setObjectName(u"optShowFavourites"_s);
    m_orderCaption = new QLabel(u"Order:"_s, this);
    m_orderCaption->setObjectName(u"lblOrder"_s);
    m_orderCaption->setTextFormat(Qt::PlainText);
    m_order = new QComboBox(this);
    m_order->setObjectName(u"cmbOrder"_s);
    m_order->setAccessibleName(u"Order"_s);
    m_order->addItems({u"Title"_s, u"Most played"_s, u"Last played"_s});
    for (std::size_t i = 0; i < captions().size(); ++i) {
        m_captions[i] = new QLabel(captions()[i], this);
        m_captions[i]->setObjectName(valueNames()[i] + u"Caption"_s);
        m_captions[i]->setTextFormat(Qt::PlainText);
        m_values[i] = new QLabel(this);
        m_values[i]->setObjectName(valueNames()[i]);
        m_values[i]->setTextFormat(Qt::PlainText);
    }
    m_favourite = new QCheckBox(u"Favourite"_s, this);
    m_favourite->setObjectName(u"chkFavourite"_s);
    m_picture = new QLabel(this);
    m_picture->setObjectName(u"imgPicture"_s);
    m_picture->setTextFormat(Qt::PlainText);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAccessibleName(u"Picture"_s);
    m_progress = new QLabel(this);
    m_progress->setObjectName(u"lblCheckProgress"_s);
    m_progress->setTextFormat(Qt::PlainText);
    m_progress->hide();
    setPicture(QImage());
    place();
}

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
        showValue(Row(i));
        y += kRowHeight + 2;
    }
    m_favourite->setGeometry(0, y, kCaptionWidth, 19);
    m_progress->setGeometry(kCaptionWidth, y, std::max(0, w - kCaptionWidth), 19);
    y += 23;
    m_picture->setGeometry(0, y, w, std::max(0, height() - y));
    setPicture(m_image);
}

void GameDetailsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void GameDetailsPanel::setValue(Row row, const QString &value, const QString &tip)
{
    m_texts[std::size_t(row)] = value;
    QLabel *label = m_values[std::size_t(row)];
    label->setToolTip(tip.isEmpty() ? (value.size() > 2000 ? value.first(2000) + u'…' : value) : tip);
    showValue(row);
}

void GameDetailsPanel::showValue(Row row)
{
    QLabel *label = m_values[std::size_t(row)];
    const QString &text = m_texts[std::size_t(row)];
    // A text of any length costs one pass over its first few hundred characters.
    const QString shown = text.size() > 300 ? text.first(300) + u'…' : text;
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(0, label->width())));
    // A screen reader hears the caption and the value ("ROM check: Good"), whole where the
    // screen elides it.
    const QString caption = captions()[std::size_t(row)].chopped(1);
    const QString heard = shown.isEmpty() ? caption : caption + u": "_s + shown;
    if (label->accessibleName() != heard) // each change is told to assistive technology
        label->setAccessibleName(heard);
}

void GameDetailsPanel::setProgress(const QString &text)
{
    m_progress->setText(text);
    m_progress->setVisible(!text.isEmpty());
}

QString GameDetailsPanel::caption(Row row)
{
    return captions()[std::size_t(row)];
}

QString GameDetailsPanel::value(Row row) const
{
    return m_texts[std::size_t(row)];
}

void GameDetailsPanel::setPicture(const QImage &picture)
{
    m_image = picture;
    if (picture.isNull() || m_picture->width() <= 0 || m_picture->height() <= 0) {
        m_picture->setPixmap(QPixmap());
        m_picture->setText(picture.isNull() ? u"no picture"_s : QString());
        return;
    }
    m_picture->setText(QString());
    m_picture->setPixmap(
        QPixmap::fromImage(picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace kivrel
