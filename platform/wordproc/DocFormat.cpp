#include "platform/wordproc/DocFormat.h"

#include <QStringList>

namespace wordproc {

QString DefaultFontName()
{
    return QStringLiteral("Times New Roman");
}

QString FontFamily(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return DefaultFontName();
}

double FontPoints(const QTextCharFormat& format)
{
    const double points = format.fontPointSize();
    return points > 0 ? points : DefaultHalfPoints / 2.0;
}

bool PictureFontName(const QString& family)
{
    return family.compare(QLatin1String("symbol"), Qt::CaseInsensitive) == 0 || DingbatFontName(family);
}

bool DingbatFontName(const QString& family)
{
    const QString name = family.toLower();
    return name.startsWith(QLatin1String("wingdings")) || name == QLatin1String("webdings")
           || name.startsWith(QLatin1String("zapf"));
}

QTextCharFormat PlainFormat(const QString& family, double points)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(points);
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    return f;
}

}  // namespace wordproc
