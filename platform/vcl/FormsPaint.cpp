// TForm::Repaint: the platform's immediate repaint.
#include "platform/vcl/Forms.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWindow>

namespace {

// Longer than any window manager takes to put a window up; a window it
// keeps hidden is painted once it is exposed, by the message loop.
constexpr int ExposeWaitMs = 500;

}  // namespace

void TForm::Repaint()
{
    // Qt paints a window only after the window system has said that it is
    // on the screen, and that word is an event: a repaint before the
    // message loop would paint nothing until the loop runs.
    const QWindow* window = windowHandle();
    if (isVisible() && window && !window->isExposed()) {
        QTimer bound;
        bound.setSingleShot(true);
        bound.start(ExposeWaitMs);
        while (!window->isExposed() && bound.isActive())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    repaint();
}
