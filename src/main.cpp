#include "platform/dosbox.h"
#include "platform/programdir.h"
#include "window/formmain.h"
#include "window/look.h"
#include "window/qtplatform.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kivrel"_s);
    QApplication::setQuitOnLastWindowClosed(false);
    kivrel::applyLook(app);

    kivrel::QtMessageBox messageBox;
    kivrel::QtFileDialog fileDialog;
    kivrel::DosBoxProgramStart programStart;
    kivrel::ExecutableProgramDir programDir;
    const kivrel::Platform platform{&messageBox, &fileDialog, &programStart, &programDir};

    kivrel::FormMain window(platform);
    window.Form_Load();
    window.show();
    return app.exec();
}
