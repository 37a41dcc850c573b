#include "support/fakes.h"

#include "platform/dospath.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel::test {

QStringList FakeMessageBox::texts() const
{
    QStringList list;
    for (const Shown &s : shown)
        list.append(s.text);
    return list;
}

void FakeFileDialog::showOpen()
{
    ++opened;
    if (choices.empty())
        return;
    const QString choice = choices.front();
    choices.pop_front();
    if (choice.isEmpty())
        return;
    m_fileName = choice;
    m_fileTitle = dos::fileTitle(choice);
}

void FakeProgramStart::start(const QString &commandLine, WindowStyle style)
{
    started.emplace_back(commandLine, style);
    if (fail)
        throw Failure(u"The test's program start failed for %1."_s.arg(commandLine));
    if (onStart)
        onStart(commandLine);
}

TempDosDir::TempDosDir()
{
    m_dir.setAutoRemove(true);
}

QString TempDosDir::host(const QString &relative) const
{
    QString path = m_dir.path();
    if (!relative.isEmpty())
        path += u'/' + QString(relative).replace(u'\\', u'/');
    return path;
}

QString TempDosDir::dos(const QString &relative) const
{
    QString path = dos::fromHost(m_dir.path());
    if (!relative.isEmpty())
        path += u'\\' + QString(relative).replace(u'/', u'\\');
    return path;
}

void TempDosDir::write(const QString &relative, const QByteArray &bytes) const
{
    const QString path = host(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file");
}

QByteArray TempDosDir::read(const QString &relative) const
{
    QFile file(host(relative));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TempDosDir::exists(const QString &relative) const
{
    return QFileInfo::exists(host(relative));
}

void TempDosDir::mkdir(const QString &relative) const
{
    QDir().mkpath(host(relative));
}

Harness::Harness()
{
    programDir.path = program.dos();
}

FormMain &Harness::make()
{
    window.reset();
    window = std::make_unique<FormMain>(platform());
    return *window;
}

FormMain &Harness::start()
{
    make();
    window->Form_Load();
    return *window;
}

ReadOnlyFolder::ReadOnlyFolder(const QString &hostPath) : m_path(hostPath)
{
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    if (::geteuid() == 0)
        m_immutable = QProcess::execute(u"chattr"_s, {u"+i"_s, m_path}) == 0;
    // Whether it worked is tried, not assumed.
    QFile probe(m_path + u"/.probe"_s);
    m_active = !probe.open(QIODevice::WriteOnly);
    if (!m_active)
        probe.remove();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_immutable)
        QProcess::execute(u"chattr"_s, {u"-i"_s, m_path});
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

FormMain &Harness::startWithEmulator()
{
    program.write(u"QXCONFIG.CFG"_s, crlf({u"MamePath="_s + emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                           u"MameDir="_s + emu.dos() + u"\\"_s}));
    emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\npacman   \"Pac-Man\"\r\n");
    return start();
}

QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

} // namespace kivrel::test
