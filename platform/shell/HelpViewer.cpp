#include "platform/shell/HelpViewer.h"

#include "platform/base/Codec.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/winpath/WholeFile.h"
#include "platform/wordproc/RtfReader.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace shell {

namespace {

// Help commands of the application's HelpCommand.
constexpr unsigned HELP_QUIT = 2;

QPointer<THelpViewer> Viewer;

void ReportUnreadable(const std::string& fileName)
{
    MessageBoxA("Cannot open the help file " + fileName + ".", "Help", MB_OK | MB_ICONEXCLAMATION);
}

bool Command(const std::string& file, unsigned command, long data)
{
    (void)data;
    if (command == HELP_QUIT) {
        if (Viewer)
            Viewer->close();
        return true;
    }
    if (command != HELP_CONTENTS)
        return false;
    if (!Viewer) {
        Viewer = new THelpViewer();
        // The viewer is no window of the program's: it goes with the
        // application object, before Qt's own objects are gone.
        QObject::connect(Application, &QObject::destroyed, [] { delete Viewer.data(); });
    }
    return Viewer->OpenContents(file);
}

}  // namespace

THelpViewer::THelpViewer() : FBrowser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("Help"));
    FBrowser->setObjectName(QStringLiteral("HelpText"));
    FBrowser->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBrowser);
    resize(560, 480);
}

bool THelpViewer::OpenContents(const std::string& fileName)
{
    QByteArray data;
    try {
        data = winpath::ReadWholeFile(fileName);
    } catch (const std::exception&) {
        ReportUnreadable(fileName);
        return false;
    }
    if (!wordproc::LooksLikeRtf(data)) {
        ReportUnreadable(fileName);
        return false;
    }
    const wordproc::RtfInfo info = wordproc::ReadRtf(data, *FBrowser->document());
    FFileName = fileName;
    setWindowTitle(info.title.isEmpty() ? QStringLiteral("Help") : info.title);
    FBrowser->moveCursor(QTextCursor::Start);
    FBrowser->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
    return true;
}

void InstallHelpViewer()
{
    Application->SetHelpViewer(Command);
}

THelpViewer* HelpViewerWindow()
{
    return Viewer.data();
}

}  // namespace shell
