#pragma once
// The application object. vcl::CreateApplication() makes the one
// TApplication (and the screen object) once a QApplication exists; the
// program block calls it first and then Application->Initialize(). The
// shared test main does the same for every test program.
//
// The quit message: Terminate() only posts it; Terminated() turns true
// once the message loop (Run, ProcessMessages, HandleMessage, or a
// modal loop that handles events) has handled it.
#include "platform/base/Exceptions.h"
#include "platform/vcl/Dialogs.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class QEventLoop;
class THintWindow;
struct THintInfo;

// Called before a hint shows; the handler may change the text, the record,
// or refuse the hint.
using TShowHintEvent = std::function<void(std::string& HintStr, bool& CanShow, THintInfo& HintInfo)>;

// The application's exception event: the sender (may be null) and the
// exception that escaped an event handler.
using TExceptionEvent = std::function<void(QObject* sender, Exception& e)>;

class TApplication : public QObject {
    Q_OBJECT
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // Shows the main form, if any, and handles events until the quit
    // message is handled; returns at once when it already was.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles every pending event without waiting.
    void ProcessMessages();
    // Handles the pending events, first waiting for one when there is none.
    void HandleMessage();

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title);
    // The program file's full name: the host path unless set (the program
    // block sets the drive path).
    const std::string& ExeName() const { return FExeName; }
    void SetExeName(const std::string& name) { FExeName = name; }

    const TExceptionEvent& OnException() const { return FOnException; }
    void SetOnException(TExceptionEvent handler) { FOnException = std::move(handler); }
    // Passes the exception to OnException, or shows the standard error
    // box when none is set; a silent abort is dropped.
    void HandleException(QObject* sender, Exception& e);
    // The standard error box: the message, the title as caption, the
    // stop icon and an OK button.
    void ShowException(const Exception& e);

    // Hint delays in milliseconds (the hint machinery reads them).
    int HintPause() const { return FHintPause; }
    void SetHintPause(int ms) { FHintPause = ms; }
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int ms) { FHintHidePause = ms; }

    // The hint machinery (platform/vcl/Hints.h): switching hints off
    // destroys the hint window, on makes one from HintWindowClass.
    bool ShowHint() const;
    void SetShowHint(bool on);
    const TShowHintEvent& OnShowHint() const;
    void SetOnShowHint(TShowHintEvent handler);
    // Hides the hint that shows.
    void CancelHint();
    THintWindow* HintWindow() const;
    // True while the application object is being destroyed.
    bool Destroying() const { return FDestroying; }
    // The windows and components it owns, in the order they were added.
    std::vector<QObject*> ComponentList() const;

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags = MB_OK);

    // The help file and the requests to the help viewer. The viewer is
    // whatever SetHelpViewer installed; without one a request answers false.
    const std::string& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const std::string& file) { FHelpFile = file; }
    bool HelpCommand(unsigned command, long data);
    using THelpViewer = std::function<bool(const std::string& file, unsigned command, long data)>;
    void SetHelpViewer(THelpViewer viewer) { FHelpViewer = std::move(viewer); }

    // The main window: the first form made through CreateForm. Run shows it.
    QWidget* MainForm() const { return FMainForm; }
    void SetMainForm(QWidget* form) { FMainForm = form; }
    // Windows and components the application owns, destroyed by
    // DestroyComponents the one added last first.
    void InsertComponent(QObject* component);
    void RemoveComponent(QObject* component);
    void DestroyComponents();
    int ComponentCount() const;

    // Makes a form owned by the application; the first one so made
    // becomes the main form. The form is one of the application's
    // components from the start of its construction, as an owned
    // component is: what its layout makes (the balloon hint's window,
    // which looks for its settings on the application's forms) finds it.
    template <class T, class... Args>
    T* CreateForm(T*& reference, Args&&... args)
    {
        FCreatingForm = true;
        try {
            reference = new T(std::forward<Args>(args)...);
        } catch (...) {
            FCreatingForm = false;
            throw;
        }
        FCreatingForm = false;
        if (std::find(FComponents.begin(), FComponents.end(), reference) == FComponents.end())
            InsertComponent(reference);
        if (!FMainForm)
            SetMainForm(reference);
        return reference;
    }
    // Called by the form base's constructor: the form CreateForm is making
    // joins the components now; forms it makes meanwhile do not.
    void AdoptCreatingForm(QObject* form);

    void ResetForTest();

protected:
    bool event(QEvent* e) override;

private:
    void QuitHandled();

    bool FTerminated = false;
    bool FDestroying = false;
    bool FCreatingForm = false;
    bool FInitialized = false;
    std::string FTitle;
    std::string FExeName;
    TExceptionEvent FOnException;
    int FHintPause = 500;
    int FHintHidePause = 2500;
    std::string FHelpFile;
    THelpViewer FHelpViewer;
    QPointer<QWidget> FMainForm;
    std::vector<QPointer<QObject>> FComponents;
    QEventLoop* FRunLoop = nullptr;
};

extern TApplication* Application;

namespace vcl {

// Makes the application and screen objects once; later calls answer the
// same object. Needs a QApplication.
TApplication* CreateApplication();
// Frees them again (the program block's last step).
void DestroyApplication();

}  // namespace vcl
