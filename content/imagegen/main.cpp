// Paints the demo pictures: backgrounds, splash and About pictures as BMP
// files, the button glyphs, and the videos' title cards as PNG files.
//   corvanta-imagegen --images DIR --glyphs DIR --cards DIR --card-list FILE
#include "Glyphs.h"
#include "Scenes.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>

namespace {

bool Write(const QImage& img, const QString& dir, const QString& name, const char* format)
{
    const QString path = QDir(dir).filePath(name);
    if (img.isNull() || !img.save(path, format)) {
        std::fprintf(stderr, "imagegen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool Pictures(const QString& dir)
{
    struct Pic { const char* name; QSize size; std::function<QImage(QSize)> paint; };
    const Pic pics[] = {
        {"BakgdSm4.bmp", {640, 480}, scenes::Background},
        {"BakgdMd4.bmp", {800, 600}, scenes::Background},
        {"BakgdLg4.bmp", {1024, 768}, scenes::Background},
        {"SplashS4.bmp", {486, 366}, scenes::Splash},
        {"SplashM4.bmp", {606, 456}, scenes::Splash},
        {"SplashL4.bmp", {774, 582}, scenes::Splash},
        // The About box is 512 x 432 outside; its picture covers the client area whatever the frame.
        {"AboutBk4.bmp", {512, 432}, scenes::AboutBack},
        {"AboutBx4.bmp", {213, 160}, scenes::AboutPicture},
    };
    bool ok = true;
    for (const Pic& pic : pics)
        ok = Write(pic.paint(pic.size), dir, QString::fromLatin1(pic.name), "BMP") && ok;
    return ok;
}

bool Glyphs(const QString& dir)
{
    bool ok = true;
    for (const glyphs::Glyph& g : glyphs::All(32))
        ok = Write(g.image, dir, g.name + QStringLiteral(".bmp"), "BMP") && ok;
    // The disclaimer's buttons carry 16 x 16 pictures: "ok16" and the like.
    const QStringList small = {QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("video")};
    for (const glyphs::Glyph& g : glyphs::All(16))
        if (small.contains(g.name))
            ok = Write(g.image, dir, g.name + QStringLiteral("16.bmp"), "BMP") && ok;
    return ok;
}

// The card list has one video a line: file name, heading, line beneath, tab-separated.
bool Cards(const QString& dir, const QString& listPath)
{
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "imagegen: cannot read %s\n", qPrintable(listPath));
        return false;
    }
    bool ok = true;
    QTextStream in(&list);
    for (int lineNo = 1; !in.atEnd(); ++lineNo) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() != 3) {
            std::fprintf(stderr, "imagegen: %s:%d: expected three tab-separated columns\n",
                         qPrintable(listPath), lineNo);
            ok = false;
            continue;
        }
        QString base = cols[0];
        base.chop(base.size() - base.lastIndexOf(QLatin1Char('.')));
        ok = Write(scenes::TitleCard({240, 180}, cols[1], cols[2]), dir, base + QStringLiteral(".png"), "PNG") && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Builds often run without a session; a private runtime folder keeps Qt quiet.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    QCommandLineParser cl;
    const QCommandLineOption images(QStringLiteral("images"), QStringLiteral("folder for the pictures"), QStringLiteral("DIR"));
    const QCommandLineOption glyphDir(QStringLiteral("glyphs"), QStringLiteral("folder for the glyphs"), QStringLiteral("DIR"));
    const QCommandLineOption cards(QStringLiteral("cards"), QStringLiteral("folder for the title cards"), QStringLiteral("DIR"));
    const QCommandLineOption cardList(QStringLiteral("card-list"), QStringLiteral("the videos' titles"), QStringLiteral("FILE"));
    cl.addOptions({images, glyphDir, cards, cardList});
    cl.addHelpOption();
    cl.process(app);

    bool ok = true;
    for (const QCommandLineOption* o : {&images, &glyphDir, &cards})
        if (cl.isSet(*o))
            QDir().mkpath(cl.value(*o));
    if (cl.isSet(images))
        ok = Pictures(cl.value(images)) && ok;
    if (cl.isSet(glyphDir))
        ok = Glyphs(cl.value(glyphDir)) && ok;
    if (cl.isSet(cards))
        ok = Cards(cl.value(cards), cl.value(cardList)) && ok;
    return ok ? 0 : 1;
}
