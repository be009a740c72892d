// SPDX-License-Identifier: MIT
// Turns the program's pixel icon into the files a desktop's icon theme wants:
//
//   icon-export ICON OUT.png [SCALE]   each pixel as a SCALE x SCALE block
//   icon-export ICON OUT.svg           each pixel as a unit square
//
// so that every size shows exactly the pixels of the one drawn design.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

int Fail(const QString& Message)
{
    std::fprintf(stderr, "icon-export: %s\n", qPrintable(Message));
    return 1;
}

QImage Enlarged(const QImage& Icon, int Scale)
{
    QImage out(Icon.width() * Scale, Icon.height() * Scale, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, Icon.pixel(x / Scale, y / Scale));
    return out;
}

// A rectangle per run of one colour along a row, the transparent pixels left
// out. Plain rectangles, each with its own fill, draw alike in every renderer.
QString Vector(const QImage& Icon)
{
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << QString(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
               "shape-rendering=\"crispEdges\">\n")
               .arg(Icon.width())
               .arg(Icon.height());
    for (int y = 0; y < Icon.height(); ++y) {
        for (int x = 0; x < Icon.width();) {
            const QRgb colour = Icon.pixel(x, y);
            int end = x + 1;
            while (end < Icon.width() && Icon.pixel(end, y) == colour)
                ++end;
            if (qAlpha(colour) != 0) {
                out << QString("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(QColor(colour).name());
                if (qAlpha(colour) != 255)
                    out << QString(" fill-opacity=\"%1\"").arg(qAlpha(colour) / 255.0, 0, 'f', 3);
                out << "/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    return svg;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3 || argc > 4)
        return Fail("usage: icon-export ICON OUT.png [SCALE] | icon-export ICON OUT.svg");
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QImage icon = QImage(source).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull())
        return Fail(QString("cannot read %1").arg(source));

    if (target.endsWith(".svg")) {
        if (argc != 3)
            return Fail("an SVG takes no scale");
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Vector(icon).toUtf8()) < 0)
            return Fail(QString("cannot write %1").arg(target));
        return 0;
    }
    bool ok = true;
    const int scale = argc == 4 ? QString(argv[3]).toInt(&ok) : 1;
    if (!ok || scale < 1 || scale > 64)
        return Fail(QString("%1 is no scale from 1 to 64").arg(argv[3]));
    if (!Enlarged(icon, scale).save(target, "PNG"))
        return Fail(QString("cannot write %1").arg(target));
    return 0;
}
