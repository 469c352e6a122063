#include "platform/vcl/Screen.h"

#include "platform/vcl/TestHooks.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

TScreen* Screen = nullptr;

namespace {

Qt::CursorShape ShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragCopyCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

TScreen::TScreen()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        FWidth = s->geometry().width();
        FHeight = s->geometry().height();
    }
}

TScreen::~TScreen()
{
    if (FOverride && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TScreen::SetCursor(TCursor cursor)
{
    vcl::testing::RecordCursor(cursor);
    if (cursor == FCursor)
        return;
    FCursor = cursor;
    if (cursor == crDefault) {
        if (FOverride)
            QGuiApplication::restoreOverrideCursor();
        FOverride = false;
    } else if (FOverride) {
        QGuiApplication::changeOverrideCursor(QCursor(ShapeOf(cursor)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(ShapeOf(cursor)));
        FOverride = true;
    }
}

void TScreen::SetSizeForTest(int width, int height)
{
    FWidth = width;
    FHeight = height;
}
