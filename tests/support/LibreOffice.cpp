#include "support/LibreOffice.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace testsupport {

namespace {

QString OutputOf(const QString& file, const QString& format, const QString& outDir)
{
    const QString ext = format.section(QLatin1Char(':'), 0, 0);
    return QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + ext);
}

void RunOnce(const QStringList& files, const QString& format, const QString& outDir, int timeoutMs)
{
    QTemporaryDir profile;
    QStringList args{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"),
                     QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir};
    args += files;
    QProcess lo;
    lo.start(QStringLiteral("soffice"), args);
    if (!lo.waitForFinished(timeoutMs)) {
        lo.kill();
        lo.waitForFinished();
    }
}

}  // namespace

QStringList ConvertWithLibreOffice(const QStringList& files, const QString& format,
                                   const QString& outDir, int timeoutMs)
{
    QDir().mkpath(outDir);
    QStringList missing = files;
    for (int attempt = 0; attempt < 2 && !missing.isEmpty(); ++attempt) {
        RunOnce(missing, format, outDir, timeoutMs);
        QStringList still;
        for (const QString& f : missing)
            if (!QFileInfo::exists(OutputOf(f, format, outDir)))
                still << f;
        missing = still;
    }
    QStringList outputs;
    for (const QString& f : files) {
        const QString out = OutputOf(f, format, outDir);
        outputs << (QFileInfo::exists(out) ? out : QString());
    }
    return outputs;
}

}  // namespace testsupport
