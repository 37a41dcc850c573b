// The floor under the program's start: a bare Qt Widgets window holding a list of the titles of
// the emulator's catalogue, read and sorted the plain Qt way, nothing else read and nothing else
// built. It reads the catalogue where the start-up benchmark puts it beside the program's folder
// (../emu/QZFLIST.MGL: 3 titles or 45k), and without one it holds three titles. Linked with
// startup_probe.cpp, it reports its first painted list as the program does, so that the start-up
// benchmark starts and times both alike.

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QMainWindow>
#include <QStringListModel>

namespace {

QStringList titles()
{
    QFile catalogue(QCoreApplication::applicationDirPath() + QStringLiteral("/../emu/QZFLIST.MGL"));
    if (!catalogue.open(QIODevice::ReadOnly))
        return {QStringLiteral("\"Donkey Kong (US set 1)\""), QStringLiteral("\"Galaga (Namco rev. B)\""),
                QStringLiteral("\"Pac-Man (Midway)\"")};
    const QByteArray bytes = catalogue.readAll();
    QStringList titles;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = QByteArrayView(bytes).sliced(at, end - at);
        at = end + 1;
        const qsizetype open = line.indexOf('"');
        const qsizetype close = line.lastIndexOf('"');
        if (open >= 0 && close > open)
            titles.append(QString::fromLatin1(line.sliced(open, close - open + 1)));
    }
    titles.sort(Qt::CaseInsensitive);
    return titles;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *list = new QListView(&window);
    list->setObjectName(QStringLiteral("listGames")); // the list the probe waits for
    list->setUniformItemSizes(true);
    list->setModel(new QStringListModel(titles(), list));
    window.setCentralWidget(list);
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
