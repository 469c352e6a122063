// A form placed by its outer rectangle, the whole screen, as the main
// window and the video window are, on the display of $DISPLAY, with the
// caption "Outer Bounds". Once it is shown, the window manager's frame is
// waited for on the X server itself, with no event handled meanwhile, and
// only then does the form get its Move: the order in which a busy display
// can hand the events over, the frame already set on the server while the
// toolkit still goes by the unframed window it first showed.
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/WindowSystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMoveEvent>
#include <QScreen>
#include <QThread>

namespace {

class TOuterBoundsForm : public TForm {
public:
    TOuterBoundsForm() : TForm(nullptr)
    {
        SetBorderStyle("bsDialog");
        SetCaption("Outer Bounds");
        Loaded();
    }
    ~TOuterBoundsForm() override { Destroying(); }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vcl::CreateApplication()->Initialize();
    int rc = 0;
    {
        TOuterBoundsForm form;
        form.SetOuterBounds(QGuiApplication::primaryScreen()->geometry());
        form.Show();
        QElapsedTimer clock;
        clock.start();
        while (!vcl::WindowFrame(&form) && clock.elapsed() < 10000)
            QThread::msleep(20);
        QMoveEvent move(form.pos(), form.pos());
        QCoreApplication::sendEvent(&form, &move);
        rc = app.exec();
    }
    vcl::DestroyApplication();
    return rc;
}
