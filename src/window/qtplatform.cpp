#include "window/qtplatform.h"

#include "platform/dospath.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace kivrel {

void QtMessageBox::show(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // names and words from files are never read as markup
    box.exec();
}

bool QtMessageBox::ask(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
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
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), m_title, suggestedName);
    if (chosen.isEmpty())
        return false;
    m_fileName = dos::fromHost(chosen);
    m_fileTitle = dos::fileTitle(m_fileName);
    return true;
}

} // namespace kivrel
