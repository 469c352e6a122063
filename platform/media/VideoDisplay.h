#pragma once
// The picture of a playing video: a control that draws the last frame of
// its video sink, stretched to its own size. Works on every platform
// plugin, the offscreen one included, so tests can read the picture back.
#include <QImage>
#include <QWidget>

class QVideoFrame;
class QVideoSink;

class TVideoDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TVideoDisplay(QWidget* parent = nullptr);
    ~TVideoDisplay() override;

    QVideoSink* Sink() const { return FSink; }
    // The video's own size (empty before the first frame).
    QSize VideoSize() const { return FVideoSize; }
    const QImage& Frame() const { return FFrame; }
    int FrameCount() const { return FFrames; }

signals:
    void VideoSizeChanged(QSize size);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void TakeFrame(const QVideoFrame& frame);

    QVideoSink* FSink;
    QImage FFrame;
    QSize FVideoSize;
    int FFrames = 0;
};
