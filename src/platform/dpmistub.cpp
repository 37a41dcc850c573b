#include "platform/dpmistub.h"

#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/filesearch.h"
#include "platform/fileslot.h"

using namespace Qt::Literals::StringLiterals;

#include <QCoreApplication>

namespace kivrel {

namespace {

// DJGPP's stub is 2 KB; its information block follows its code.
constexpr qint64 kStubBytes = 4096;

} // namespace

bool carriesDpmiStub(const QByteArray &head)
{
    if (!head.startsWith("MZ"))
        return false;
    const QByteArray stub = head.left(kStubBytes);
    return stub.contains("go32stub") || stub.contains("CWSDPMI");
}

QString missingDpmiHostText(const QString &dosExecPath, const DosBoxDialect &dialect)
{
    if (dialect.ownDpmiHost)
        return {};
    // Read as every file is: a pipe or a device in the emulator's place is passed over at once.
    QByteArray head;
    try {
        head = readFileBytes(dosExecPath, kStubBytes, ReadPart::Head);
    } catch (const Failure &) {
        return {};
    }
    if (!carriesDpmiStub(head))
        return {};
    const QString folder = dosExecPath.left(dosExecPath.lastIndexOf(u'\\') + 1);
    if (!findFirstFile(folder + u"CWSDPMI.EXE"_s).isEmpty())
        return {};
    return QCoreApplication::translate(
               "DpmiStub",
               "%1 needs a DPMI host to run, and %3 has none of its own: put CWSDPMI.EXE into %2 (it comes in "
               "csdpmi7b.zip, for example from the DJGPP archive, or with many DOS builds of MAME). Without it the "
               "emulator only prints \"Load error: no DPMI\" and ends.")
        .arg(dos::fileTitle(dosExecPath), folder, dialect.name);
}

} // namespace kivrel
