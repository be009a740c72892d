// SPDX-License-Identifier: MIT
// The installed icons show exactly the pixels of the program's MAINICON, at
// every size the theme gets and however the scalable one is drawn. The build
// names the icon's source (MAINICON_SOURCE) and the installed share/ folder
// (INSTALLED_SHARE).

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

class IconTest : public QObject {
    Q_OBJECT

    const QString FSourcePath = QStringLiteral(MAINICON_SOURCE);
    const QString FShare = QStringLiteral(INSTALLED_SHARE);
    QImage FSource;
    QString FName;

    QString Themed(const QString& Folder, const QString& Suffix) const
    {
        return FShare + "/icons/hicolor/" + Folder + "/apps/" + FName + Suffix;
    }

    // Where Image differs from the source enlarged Scale times, or "".
    QString Difference(const QImage& Image, int Scale) const
    {
        if (Image.size() != FSource.size() * Scale)
            return QString("size %1 x %2").arg(Image.width()).arg(Image.height());
        const QImage image = Image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb want = FSource.pixel(x / Scale, y / Scale);
                const QRgb got = image.pixel(x, y);
                // A transparent pixel's colour is no part of the picture.
                if (qAlpha(want) == 0 ? qAlpha(got) != 0 : got != want)
                    return QString("pixel %1, %2 is %3, not %4")
                        .arg(x)
                        .arg(y)
                        .arg(got, 8, 16, QLatin1Char('0'))
                        .arg(want, 8, 16, QLatin1Char('0'));
            }
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        FSource = QImage(FSourcePath).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(FSource.size(), QSize(32, 32));

        // The icon's name is the one the menu entry asks for.
        const QStringList entries = QDir(FShare + "/applications").entryList({"*.desktop"}, QDir::Files);
        QCOMPARE(entries.size(), 1);
        QFile entry(FShare + "/applications/" + entries[0]);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const auto icon = QRegularExpression("^Icon=(.+)$", QRegularExpression::MultilineOption)
                              .match(QString::fromUtf8(entry.readAll()));
        QVERIFY(icon.hasMatch());
        FName = icon.captured(1);
        QVERIFY2(!FName.contains('/'), "the entry names a file, not a themed icon");
    }

    void pixelIconsAreTheSourceEnlarged_data()
    {
        QTest::addColumn<int>("scale");
        for (int scale : {1, 2, 4, 8})
            QTest::addRow("%dx%d", 32 * scale, 32 * scale) << scale;
    }

    void pixelIconsAreTheSourceEnlarged()
    {
        QFETCH(int, scale);
        const QString size = QString::number(32 * scale);
        const QImage png(Themed(size + "x" + size, ".png"));
        QVERIFY2(!png.isNull(), qPrintable(Themed(size + "x" + size, ".png")));
        QCOMPARE(Difference(png, scale), QString());
    }

    void theScalableIconDrawsTheSamePixels_data()
    {
        QTest::addColumn<int>("scale");
        for (int scale : {1, 3, 8})
            QTest::addRow("%dx%d", 32 * scale, 32 * scale) << scale;
    }

    void theScalableIconDrawsTheSamePixels()
    {
        QFETCH(int, scale);
        QSvgRenderer svg(Themed("scalable", ".svg"));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize(), FSource.size());
        QImage drawn(FSource.size() * scale, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        QCOMPARE(Difference(drawn, scale), QString());
    }
};

QTEST_MAIN(IconTest)

#include "icon_test.moc"
