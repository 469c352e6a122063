#include "platform/vcl/Application.h"

#include "platform/base/Codec.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/WindowStack.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QWidget>

TApplication* Application = nullptr;

namespace {

// The quit message, posted by Terminate.
const QEvent::Type QuitEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

std::string HostExeName()
{
    return QCoreApplication::applicationFilePath().toStdString();
}

std::string DefaultTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

}  // namespace

TApplication::TApplication() : FTitle(DefaultTitle()), FExeName(HostExeName())
{
    setObjectName(QStringLiteral("Application"));
}

TApplication::~TApplication()
{
    FDestroying = true;
    DestroyComponents();
}

void TApplication::Initialize()
{
    if (FInitialized)
        return;
    FInitialized = true;
    ShowHint();  // starts the hint machinery, which replaces Qt's tool tips
    // Only the quit message ends the program, never the last window closing.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setQuitOnLastWindowClosed(false);
}

void TApplication::Run()
{
    if (FTerminated)
        return;
    if (FMainForm) {
        FMainForm->show();
        // Shown and activated, as a program's first window is.
        FMainForm->activateWindow();
    }
    QEventLoop loop;
    FRunLoop = &loop;
    if (!FTerminated)
        loop.exec();
    FRunLoop = nullptr;
}

void TApplication::Terminate()
{
    QCoreApplication::postEvent(this, new QEvent(QuitEventType));
}

void TApplication::ProcessMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A quit posted by one of those handlers is waiting too: handle it now.
    QCoreApplication::sendPostedEvents(this, QuitEventType);
}

void TApplication::HandleMessage()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::SetTitle(const std::string& title)
{
    FTitle = title;
    QCoreApplication::setApplicationName(vcl::ToQ(title));
}

void TApplication::HandleException(QObject* sender, Exception& e)
{
    if (dynamic_cast<EAbort*>(&e))
        return;
    if (FOnException)
        FOnException(sender, e);
    else
        ShowException(e);
}

void TApplication::ShowException(const Exception& e)
{
    MessageBox(e.Message(), FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    return MessageBoxA(text, caption, flags);
}

bool TApplication::HelpCommand(unsigned command, long data)
{
    return FHelpViewer ? FHelpViewer(FHelpFile, command, data) : false;
}

void TApplication::InsertComponent(QObject* component)
{
    if (component)
        FComponents.emplace_back(component);
}

void TApplication::AdoptCreatingForm(QObject* form)
{
    if (!FCreatingForm)
        return;
    FCreatingForm = false;
    InsertComponent(form);
}

void TApplication::RemoveComponent(QObject* component)
{
    std::erase_if(FComponents, [component](const QPointer<QObject>& p) { return p == component; });
}

void TApplication::DestroyComponents()
{
    while (!FComponents.empty()) {
        QPointer<QObject> last = FComponents.back();
        FComponents.pop_back();
        if (last == FMainForm)
            FMainForm = nullptr;
        delete last.data();
    }
}

std::vector<QObject*> TApplication::ComponentList() const
{
    std::vector<QObject*> list;
    for (const auto& p : FComponents)
        if (p)
            list.push_back(p.data());
    return list;
}

int TApplication::ComponentCount() const
{
    int n = 0;
    for (const auto& p : FComponents)
        n += p ? 1 : 0;
    return n;
}

void TApplication::ResetForTest()
{
    QCoreApplication::removePostedEvents(this, QuitEventType);
    FTerminated = false;
    FCreatingForm = false;
    FOnException = nullptr;
    FTitle = DefaultTitle();
    FExeName = HostExeName();
    FHintPause = 500;
    FHintHidePause = 2500;
    FHelpFile.clear();
    FHelpViewer = nullptr;
    DestroyComponents();
    FMainForm = nullptr;
}

bool TApplication::event(QEvent* e)
{
    if (e->type() == QuitEventType) {
        QuitHandled();
        return true;
    }
    return QObject::event(e);
}

void TApplication::QuitHandled()
{
    FTerminated = true;
    if (FRunLoop)
        FRunLoop->exit(0);
}

namespace vcl {

TApplication* CreateApplication()
{
    if (!Application) {
        Application = new TApplication();
        Screen = new TScreen();
    }
    InstallWindowStack();
    return Application;
}

void DestroyApplication()
{
    delete Application;
    Application = nullptr;
    delete Screen;
    Screen = nullptr;
}

}  // namespace vcl
