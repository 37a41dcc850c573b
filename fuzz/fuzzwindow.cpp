#include "fuzzwindow.h"

#include "platform/failure.h"
#include "window/look.h"

#include <QApplication>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kivrel::fuzz {

namespace {

class QuietMessageBox final : public MessageBox {
public:
    void show(const QString &, const QString &) override {}
    void askThen(const QString &, const QString &, const std::function<void(bool)> &answered) override
    {
        answered(false); // a rebuild is never started
    }
};

class NoDialog final : public FileDialog {
public:
    void setDialogTitle(const QString &) override {}
    void open(std::function<void()> closed) override { closed(); }
    void save(const QString &, std::function<void(bool)> chosen) override { chosen(false); }
    QString fileName() const override { return {}; }
    QString fileTitle() const override { return {}; }
    bool chosen() const override { return false; }
};

class NoStart final : public ProgramStart {
public:
    void start(const DosCommand &, WindowStyle, const StartSetup &) override
    {
        throw Failure(u"nothing is started while fuzzing"_s);
    }
    bool waitForLast(int) override { return true; }
    EmulatorEnd lastEnd() const override { return {}; }
    void whenLastEnds(int, std::function<void(bool)> done) override
    {
        if (done)
            done(true);
    }
};

class FixedDir final : public ProgramDir {
public:
    explicit FixedDir(QString path) : m_path(std::move(path)) {}
    QString dosPath() const override { return m_path; }

private:
    QString m_path;
};

} // namespace

FormMain &window()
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
    static QuietMessageBox messageBox;
    static NoDialog fileDialog;
    static NoStart programStart;
    static FixedDir programDir(World::get().programDos());
    static FormMain w(
        Platform{&messageBox, &fileDialog, &programStart, &programDir, QDir::tempPath() + u"/kivrel-fuzz-data"_s});
    return w;
}

} // namespace kivrel::fuzz
