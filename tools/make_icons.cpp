// Writes the application icon as PNG files for the icon theme, each size
// drawn dot for dot from the 32-pixel art so the bands stay sharp:
//   make_icons ART.xpm OUTPUT-FOLDER SIZE...
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ART.xpm OUTPUT-FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QImage art(QString::fromLocal8Bit(argv[1]));
    if (art.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QImage icon = art.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString path = QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!icon.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
