#include "window/qtplatform.h"

#include "platform/dospath.h"
#include "window/messagetext.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void QtMessageBox::show(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // names and words from files are never read as markup
    box.exec();
}

void QtMessageBox::showWithQuote(const QString &text, const QString &quote, const QString &title)
{
    const std::unique_ptr<QDialog> box = quotingBox(text, quote, title, QApplication::activeWindow());
    box->exec();
}

std::unique_ptr<QDialog> quotingBox(const QString &text, const QString &quote, const QString &title, QWidget *parent)
{
    auto box = std::make_unique<QDialog>(parent);
    box->setObjectName(u"quotingBox"_s);
    box->setWindowTitle(title);
    auto *layout = new QVBoxLayout(box.get());
    auto *message = new MessageText(box.get());
    message->setMessage(text, quote);
    layout->addWidget(message);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
    layout->addWidget(buttons);
    return box;
}

bool QtMessageBox::ask(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

namespace {

// A message box that deletes itself once closed, opened without waiting; answered learns which
// button closed it.
void openBox(const QString &text, const QString &title, QMessageBox::StandardButtons buttons,
             std::function<void(int)> answered)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, title, text, buttons, QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    QObject::connect(box, &QDialog::finished, box, [answered = std::move(answered)](int result) { answered(result); });
    box->open();
}

} // namespace

void QtMessageBox::showThen(const QString &text, const QString &title, const std::function<void()> &then)
{
    openBox(text, title, QMessageBox::Ok, [then](int) { then(); });
}

void QtMessageBox::askThen(const QString &text, const QString &title, const std::function<void(bool ok)> &answered)
{
    openBox(text, title, QMessageBox::Ok | QMessageBox::Cancel,
            [answered](int result) { answered(result == QMessageBox::Ok); });
}

void QtFileDialog::showOpen()
{
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), m_title);
    if (chosen.isEmpty())
        return; // cancelled: the previous choice stays
    m_fileName = dos::fromHost(chosen);
    m_fileTitle = dos::fileTitle(m_fileName);
}

bool QtFileDialog::showSave(const QString &suggestedName)
{
    QString kind;
    QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), m_title, suggestedName,
                                                  m_filters.join(u";;"_s), &kind);
    m_filters.clear();
    if (chosen.isEmpty())
        return false;
    // A name without an extension takes the one of the kind chosen ("… (*.xml)").
    const qsizetype star = kind.indexOf(u"(*."_s);
    if (QFileInfo(chosen).suffix().isEmpty() && star >= 0)
        chosen += kind.sliced(star + 2).chopped(1);
    m_fileName = dos::fromHost(chosen);
    m_fileTitle = dos::fileTitle(m_fileName);
    return true;
}

} // namespace kivrel
