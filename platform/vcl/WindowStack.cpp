#include "platform/vcl/WindowStack.h"

#include "platform/vcl/Application.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

// A window of the stack: not a hint, a menu or a combo box's list, which
// come and go over the others by themselves.
bool IsStacked(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::Desktop && type != Qt::SubWindow;
}

bool StaysOnTop(const QWidget* w)
{
    return w->windowFlags() & Qt::WindowStaysOnTopHint;
}

bool TakesActivation(const QWidget* w)
{
    return !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

// The window system's own flag of a window; the widget's flags stay as the
// form's style set them.
void SetOnTop(QWidget* w, bool on)
{
    if (QWindow* handle = w->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

class TWindowStack : public QObject {
public:
    bool SteppedBack(const QWidget* w) const
    {
        for (const TModal& m : FModals)
            for (const QPointer<QWidget>& s : m.steppedBack)
                if (s == w)
                    return true;
        return false;
    }
    int Depth() const { return static_cast<int>(FModals.size()); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange && o->isWidgetType()) {
            KeepUnminimized(static_cast<QWidget*>(o));
            return false;
        }
        // A window manager's own showing or hiding (a restore, an
        // iconify) is no showing of the program's.
        if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || e->spontaneous() ||
            !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!IsStacked(w))
            return false;
        if (e->type() == QEvent::Show)
            Shown(w);
        else
            Hidden(w);
        return false;
    }

private:
    struct TModal {
        QPointer<QWidget> window;
        // The window that was active when it showed.
        QPointer<QWidget> previous;
        std::vector<QPointer<QWidget>> steppedBack;
    };

    void Shown(QWidget* w)
    {
        Prune();
        if (w->isModal()) {
            FModals.push_back({w, QApplication::activeWindow(), {}});
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != w && t->isVisible())
                    StepBack(t);
        } else if (!FModals.empty()) {
            // A stay-on-top window shown under a modal one waits its turn.
            StepBack(w);
        }
        Raise(w);
    }

    void Hidden(QWidget* w)
    {
        const auto it = std::find_if(FModals.begin(), FModals.end(),
                                     [w](const TModal& m) { return m.window == w; });
        if (it == FModals.end())
            return;
        // The ones shown over it (and now gone) left nothing behind.
        for (auto m = FModals.end(); m != it;)
            Restore(*--m);
        const QPointer<QWidget> previous = it->previous;
        FModals.erase(it, FModals.end());
        HandBack(w, previous);
    }

    // The keyboard goes back to the window that was active, else to the
    // owner, else to the main window, as the platform gives it back to a
    // closed dialog's owner; without a window manager nothing else would.
    static void HandBack(QWidget* w, QWidget* previous)
    {
        const QWidget* active = QApplication::activeWindow();
        if (active && active != w)
            return;
        QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        for (QWidget* next : {previous, owner, Application ? Application->MainForm() : nullptr})
            if (next && next != w && next->isVisible()) {
                next->activateWindow();
                return;
            }
    }

    // Modal windows that went without a hide (destroyed while shown).
    void Prune()
    {
        while (!FModals.empty() && !FModals.back().window) {
            Restore(FModals.back());
            FModals.pop_back();
        }
    }

    void StepBack(QWidget* t)
    {
        if (!IsStacked(t) || !StaysOnTop(t) || SteppedBack(t))
            return;
        SetOnTop(t, false);
        FModals.back().steppedBack.emplace_back(t);
    }

    static void Restore(const TModal& m)
    {
        for (const QPointer<QWidget>& t : m.steppedBack)
            if (t && StaysOnTop(t))
                SetOnTop(t, true);
    }

    // A window manager that minimises a window whose frame has no minimise
    // button (some offer one on every frame) is undone at once, so that no
    // modal window disappears while the program waits on it.
    static void KeepUnminimized(QWidget* w)
    {
        if (!IsStacked(w) || !(w->windowState() & Qt::WindowMinimized) ||
            (w->windowFlags() & Qt::WindowMinimizeButtonHint))
            return;
        QMetaObject::invokeMethod(
            w,
            [w] {
                if (!(w->windowState() & Qt::WindowMinimized))
                    return;
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                w->raise();
                w->activateWindow();
            },
            Qt::QueuedConnection);
    }

    // At once, so that the window is mapped on top; and again once it is
    // mapped, when the window system can hand it the keyboard.
    static void Raise(QWidget* w)
    {
        w->raise();
        if (!TakesActivation(w))
            return;
        QMetaObject::invokeMethod(
            w,
            [w] {
                if (!w->isVisible())
                    return;
                w->raise();
                w->activateWindow();
            },
            Qt::QueuedConnection);
    }

    std::vector<TModal> FModals;
};

QPointer<TWindowStack> Stack;

}  // namespace

namespace vcl {

void InstallWindowStack()
{
    if (Stack || !qApp)
        return;
    Stack = new TWindowStack();
    Stack->setParent(qApp);
    qApp->installEventFilter(Stack);
}

bool SteppedBack(const QWidget* window)
{
    return Stack && Stack->SteppedBack(window);
}

int ModalDepth()
{
    return Stack ? Stack->Depth() : 0;
}

}  // namespace vcl
