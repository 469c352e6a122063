#include "XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace e2e {

QString WmName(Wm wm)
{
    switch (wm) {
    case Wm::Openbox: return QStringLiteral("openbox");
    case Wm::Fluxbox: return QStringLiteral("fluxbox");
    default: return QStringLiteral("bare");
    }
}

void PrintTo(Wm wm, std::ostream* os)
{
    *os << WmName(wm).toStdString();
}

XSession::XSession(Wm wm) : FWm(wm), FServer(std::make_unique<QProcess>())
{
    // Xvfb picks a free display and writes its number on the given fd.
    FServer->setProcessChannelMode(QProcess::SeparateChannels);
    FServer->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
    if (!FServer->waitForStarted(10000))
        return;
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 15000 && FServer->state() == QProcess::Running) {
        FServer->waitForReadyRead(200);
        number += FServer->readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return;
    FDisplay = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    FStack = std::make_unique<XStack>(FDisplay);
    StartWindowManager();
}

void XSession::StartWindowManager()
{
    if (FWm == Wm::None) {
        FWmReady = true;
        return;
    }
    // Its own home, so that no configuration of the machine's user counts.
    FHome = QDir::tempPath() + QStringLiteral("/corvanta-wm-") + FDisplay.mid(1);
    QDir(FHome).removeRecursively();
    QDir().mkpath(FHome + QStringLiteral("/.fluxbox"));
    QStringList args;
    if (FWm == Wm::Fluxbox) {
        // No toolbar, which would lie over the bottom of the screen.
        QFile init(FHome + QStringLiteral("/.fluxbox/init"));
        if (init.open(QIODevice::WriteOnly))
            init.write("session.screen0.toolbar.visible: false\nsession.screen0.slit.autoHide: true\n");
        args << QStringLiteral("-rc") << init.fileName();
    }
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("HOME"), FHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), FHome + QStringLiteral("/.config"));
    FManager = std::make_unique<QProcess>();
    FManager->setProcessEnvironment(env);
    FManager->setStandardOutputFile(QProcess::nullDevice());
    FManager->setStandardErrorFile(QProcess::nullDevice());
    FManager->start(WmName(FWm), args);
    if (!FManager->waitForStarted(10000))
        return;
    // Ready once it names itself on the root window.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000 && FManager->state() == QProcess::Running) {
        if (!FStack->Cardinals(0, "_NET_SUPPORTING_WM_CHECK").empty()) {
            FWmReady = true;
            return;
        }
        QThread::msleep(100);
    }
}

XSession::~XSession()
{
    if (FManager && FManager->state() == QProcess::Running) {
        FManager->terminate();
        FManager->waitForFinished(5000);
    }
    FStack.reset();
    if (!FHome.isEmpty())
        QDir(FHome).removeRecursively();
    if (FServer->state() == QProcess::Running) {
        FServer->terminate();
        FServer->waitForFinished(5000);
    }
}

QProcessEnvironment XSession::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    return env;
}

QString XSession::Tool(const QString& program, const QStringList& args, int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(program, args);
    p.waitForFinished(timeoutMs);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString XSession::WaitForWindow(const QString& title, int timeoutMs, const QString& other) const
{
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QString ids = Tool(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
        QStringList found = ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        found.removeAll(other);
        if (!found.isEmpty())
            return found.last();
        QThread::msleep(200);
    }
    return {};
}

bool XSession::WaitUntilGone(const QString& title, int timeoutMs) const
{
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (Tool(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
                .isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

void XSession::Keys(const QString& window, const QStringList& keys) const
{
    // The window takes the keyboard itself, as a click on it would give it.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    QThread::msleep(150);
    for (const QString& key : keys) {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), key});
        QThread::msleep(150);
    }
}

void XSession::Type(const QString& text) const
{
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    QThread::msleep(150);
}

void XSession::Click(const QString& window, int x, int y) const
{
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                     QString::number(x), QString::number(y), QStringLiteral("click"),
                                     QStringLiteral("1")});
    QThread::msleep(200);
}

namespace {

QString ScreenshotFile(const QString& name)
{
    const QString dir = QStringLiteral(CORVANTA_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

}  // namespace

QImage XSession::ScreenPixels(const QString& name) const
{
    return Screenshot(name) ? QImage(ScreenshotFile(name)) : QImage();
}

bool XSession::Screenshot(const QString& name) const
{
    const QString file = ScreenshotFile(name);
    QFile::remove(file);
    // A real X screenshot of the virtual display.
    Tool(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                                    QStringLiteral("x11grab"), QStringLiteral("-video_size"), QStringLiteral("1024x768"),
                                    QStringLiteral("-i"), FDisplay, QStringLiteral("-frames:v"), QStringLiteral("1"),
                                    QStringLiteral("-y"), file},
         30000);
    return QFile::exists(file);
}

bool WaitForEnd(QProcess& process, int timeoutMs)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

}  // namespace e2e
