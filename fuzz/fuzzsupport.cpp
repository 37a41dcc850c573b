#include "fuzzsupport.h"

#include "platform/dospath.h"
#include "platform/failure.h"
#include "window/look.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace kivrel::fuzz {

namespace {

class CountingMessageBox final : public MessageBox {
public:
    explicit CountingMessageBox(int &count) : m_count(count) {}
    void show(const QString &, const QString &) override { ++m_count; }
    bool ask(const QString &, const QString &) override
    {
        ++m_count;
        return false; // a rebuild is never started from a fuzzed input
    }

private:
    int &m_count;
};

class NoDialog final : public FileDialog {
public:
    void setDialogTitle(const QString &) override {}
    void showOpen() override {}
    QString fileName() const override { return {}; }
    QString fileTitle() const override { return {}; }
};

class NoStart final : public ProgramStart {
public:
    void start(const QString &, WindowStyle) override { throw Failure(u"nothing is started while fuzzing"_s); }
    bool waitForLast(int) override { return true; }
};

class FixedDir final : public ProgramDir {
public:
    explicit FixedDir(QString path) : m_path(std::move(path)) {}
    QString dosPath() const override { return m_path; }

private:
    QString m_path;
};

} // namespace

World &World::get()
{
    static int argc = 1;
    static char name[] = "kivrel-fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *a = new QApplication(argc, argv);
        applyLook(*a);
        return a;
    }();
    (void)app;
    static World world;
    return world;
}

World::World()
    : m_messageBox(std::make_unique<CountingMessageBox>(messages)), m_fileDialog(std::make_unique<NoDialog>()),
      m_programStart(std::make_unique<NoStart>()),
      m_programDir(std::make_unique<FixedDir>(dos::fromHost(m_program.path())))
{
    const Platform platform{m_messageBox.get(), m_fileDialog.get(), m_programStart.get(), m_programDir.get()};
    m_window = std::make_unique<FormMain>(platform);
}

QString World::emuDos() const
{
    return dos::fromHost(m_emu.path()) + u'\\';
}

void World::write(const QString &hostPath, const uint8_t *data, size_t size) const
{
    QFile file(hostPath);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input file");
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
}

QByteArray World::read(const QString &hostPath) const
{
    QFile file(hostPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace kivrel::fuzz
