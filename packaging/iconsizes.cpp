// Writes the program's icon at the sizes of the hicolor icon theme:
//   kivrel_iconsizes <icon.png> <theme folder> <size>...
// makes <theme folder>/<size>x<size>/apps/kivrel.png for each size.
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kivrel_iconsizes <icon.png> <theme folder> <size>...\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "kivrel_iconsizes: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString theme = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        const QString folder = theme + u"/%1x%1/apps"_s.arg(size);
        if (!ok || size <= 0 || !QDir().mkpath(folder)) {
            std::fprintf(stderr, "kivrel_iconsizes: cannot make the %s pixel icon\n", argv[i]);
            return 1;
        }
        const QImage scaled = icon.convertToFormat(QImage::Format_ARGB32)
                                  .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!scaled.save(folder + u"/kivrel.png"_s)) {
            std::fprintf(stderr, "kivrel_iconsizes: cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
