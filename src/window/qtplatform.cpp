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

namespace {

// Marks the boxes shown here: a message asked for while one of them is the active window is made
// modal to the window that box belongs to, not to the box, which may close first.
constexpr auto kBoxProperty = "kivrelMessageBox";

QWidget *ownerWindow()
{
    QWidget *window = QApplication::activeWindow();
    while (window && window->property(kBoxProperty).toBool())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

QMessageBox *plainBox(const QString &text, const QString &title, QMessageBox::StandardButtons buttons, QWidget *parent)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, title, text, buttons, parent);
    box->setTextFormat(Qt::PlainText); // names and words from files are never read as markup
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

} // namespace

QtMessageBox::~QtMessageBox()
{
    // A box still open when the program ends goes with it, unanswered.
    delete m_open.data();
}

void QtMessageBox::add(Waiting waiting)
{
    waiting.owner = ownerWindow();
    m_waiting.push_back(std::move(waiting));
    if (!m_open)
        openNext();
}

void QtMessageBox::openNext()
{
    if (m_waiting.empty())
        return;
    Waiting next = std::move(m_waiting.front());
    m_waiting.pop_front();
    QDialog *box = next.make(next.owner.data());
    box->setProperty(kBoxProperty, true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_open = box;
    QObject::connect(box, &QDialog::finished, box, [this, closed = std::move(next.closed)](int result) {
        m_open = nullptr;
        if (closed)
            closed(result);
        if (!m_open)
            openNext();
    });
    // A box that goes with its window before it is closed lets the next one open all the same.
    QObject::connect(
        box, &QObject::destroyed, &m_context,
        [this] {
            if (!m_open)
                openNext();
        },
        Qt::QueuedConnection);
    box->open();
}

void QtMessageBox::show(const QString &text, const QString &title)
{
    add({[text, title](QWidget *parent) { return plainBox(text, title, QMessageBox::Ok, parent); }, {}, {}});
}

void QtMessageBox::showWithQuote(const QString &text, const QString &quote, const QString &title)
{
    add({[text, quote, title](QWidget *parent) { return quotingBox(text, quote, title, parent).release(); }, {}, {}});
}

std::unique_ptr<QDialog> quotingBox(const QString &text, const QString &quote, const QString &title, QWidget *parent)
{
    // The caller owns the box and must drop it before the parent goes, since a Qt parent deletes
    // its children too. The widgets made below belong to the box and go with it.
    auto box = std::make_unique<QDialog>(parent);
    box->setObjectName(u"quotingBox"_s);
    box->setWindowTitle(title);
    auto *layout = new QVBoxLayout(box.get());
    auto *message = new MessageText(box.get());
    message->setMessage(text, quote);
    layout->addWidget(message);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
    // Without this connection OK would not end exec().
    QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
    layout->addWidget(buttons);
    return box;
}

void QtMessageBox::showThen(const QString &text, const QString &title, const std::function<void()> &then)
{
    add({[text, title](QWidget *parent) { return plainBox(text, title, QMessageBox::Ok, parent); },
         [then](int) { then(); },
         {}});
}

void QtMessageBox::askThen(const QString &text, const QString &title, const std::function<void(bool ok)> &answered)
{
    add({[text, title](QWidget *parent) {
             return plainBox(text, title, QMessageBox::Ok | QMessageBox::Cancel, parent);
         },
         [answered](int result) { answered(result == QMessageBox::Ok); },
         {}});
}

QtFileDialog::~QtFileDialog()
{
    // A dialog still open when the program ends goes with it, unanswered.
    delete m_open.data();
}

void QtFileDialog::take(const QString &chosen)
{
    m_fileName = dos::fromHost(chosen);
    m_fileTitle = dos::fileTitle(m_fileName);
}

void QtFileDialog::open(std::function<void()> closed)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow(), m_title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, closed = std::move(closed)](int result) {
        const QStringList chosen = dialog->selectedFiles();
        m_chosen = result == QDialog::Accepted && !chosen.isEmpty() && !chosen.front().isEmpty();
        if (m_chosen)
            take(chosen.front()); // cancelled: the previous name stays
        closed();
    });
    m_open = dialog;
    dialog->open();
}

void QtFileDialog::save(const QString &suggestedName, std::function<void(bool chosen)> chosen)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow(), m_title, suggestedName, m_filters.join(u";;"_s));
    m_filters.clear();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, chosen = std::move(chosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        m_chosen = result == QDialog::Accepted && !files.isEmpty() && !files.front().isEmpty();
        if (!m_chosen)
            return chosen(false);
        QString file = files.front();
        // A name without an extension takes the one of the kind chosen ("… (*.xml)").
        const QString kind = dialog->selectedNameFilter();
        const qsizetype star = kind.indexOf(u"(*."_s);
        if (QFileInfo(file).suffix().isEmpty() && star >= 0)
            file += kind.sliced(star + 2).chopped(1);
        take(file);
        chosen(true);
    });
    m_open = dialog;
    dialog->open();
}

} // namespace kivrel
