// The floor under the program's start: a bare Qt Widgets window holding a list of three titles,
// nothing read and nothing else built. Linked with startup_probe.cpp, it reports its first painted
// list as the program does, so that the start-up benchmark starts and times both alike.

#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QStringListModel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *list = new QListView(&window);
    list->setObjectName(QStringLiteral("listGames")); // the list the probe waits for
    list->setModel(new QStringListModel({QStringLiteral("\"Donkey Kong (US set 1)\""),
                                         QStringLiteral("\"Galaga (Namco rev. B)\""),
                                         QStringLiteral("\"Pac-Man (Midway)\"")},
                                        list));
    window.setCentralWidget(list);
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
