#include "settings/location.h"

#include "platform/dospath.h"
#include "platform/filesearch.h"
#include "scripts/launch.h"
#include "scripts/listscript.h"
#include "settings/locationtext.h"
#include "settings/profile.h"
#include "window/formMain.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString locationFilePath(const FormMain &w)
{
    return w.platform().programDir->dosPath() + u"\\QXCONFIG.CFG"_s;
}

QString mameDir(const FormMain &w)
{
    return dos::withTrailingBackslash(w.lblMameDir->text());
}

QString mameExec(const FormMain &w)
{
    return w.lblMameExec->text();
}

void LoadSettings(FormMain &w)
{
    // Only the file's existence decides; an existing file is read whatever it holds. A location
    // that cannot be read is reported, and the profile is applied all the same.
    w.runCommand([&w] {
        if (!findFirstFile(locationFilePath(w)).isEmpty())
            ReadLocationFile(w);
        else
            FirstRunSetup(w);
    });
    LoadProfile(w);
}

void FirstRunSetup(FormMain &w)
{
    w.platform().messageBox->show(
        u"It appears you have never run Kivrel before. You will now be prompted to set up the program."_s,
        FormMain::messageTitle());
    ChooseEmulator(w);
}

void ReadLocationFile(FormMain &w)
{
    FileSlot &slot = w.fileSlot();
    slot.openRead(locationFilePath(w));
    QString path = w.lblMamePath->text();
    QString dir = w.lblMameDir->text();
    QString exec = w.lblMameExec->text();
    while (!slot.atEnd()) {
        const std::optional<LocationLine> line = parseLocationLine(slot.readLine());
        if (!line)
            continue;
        switch (line->key) {
        case LocationKey::MamePath: path = line->value; break;
        case LocationKey::MameDir: dir = line->value; break;
        case LocationKey::MameExec: exec = line->value; break;
        }
    }
    slot.close();
    w.lblMamePath->setText(path);
    w.lblMameDir->setText(dir);
    w.lblMameExec->setText(exec);
}

void ChooseEmulator(FormMain &w)
{
    FileDialog &dialog = *w.platform().fileDialog;
    dialog.setDialogTitle(u"Choose Your MAME Executable"_s);
    dialog.showOpen();
    const QString path = dialog.fileName();
    const QString exec = dialog.fileTitle();
    if (path.isEmpty() || exec.isEmpty())
        return; // cancelled before any file was chosen in this run: nothing changes
    const QString dir = folderPart(path);

    w.lblMamePath->setText(path);
    w.lblMameDir->setText(dir);
    w.lblMameExec->setText(exec);

    w.fileSlot().writeFile(locationFilePath(w), locationFileLines(path, exec, dir));

    WriteListScript(w);
    WriteLaunchScript(w);

    if (!isDosShortName(exec)) {
        w.platform().messageBox->show(
            u"Kivrel will use %1, but DOS can only start a program whose name has at most 8 characters, "
            "a dot and at most 3 more (such as MAME.EXE), without spaces. The game list and the games "
            "will not start until the emulator has such a name."_s.arg(exec),
            FormMain::messageTitle());
    }
}

} // namespace kivrel
