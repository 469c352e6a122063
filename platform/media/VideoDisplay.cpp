#include "platform/media/VideoDisplay.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

TVideoDisplay::TVideoDisplay(QWidget* parent) : QWidget(parent), FSink(new QVideoSink(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(FSink, &QVideoSink::videoFrameChanged, this, &TVideoDisplay::TakeFrame);
}

TVideoDisplay::~TVideoDisplay() = default;

void TVideoDisplay::TakeFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    FFrame = frame.toImage();
    ++FFrames;
    if (frame.size() != FVideoSize) {
        FVideoSize = frame.size();
        emit VideoSizeChanged(FVideoSize);
    }
    update();
}

void TVideoDisplay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (FFrame.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(rect(), FFrame);
}
