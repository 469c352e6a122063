#pragma once
// The demo pictures, each painted to the size it is asked for.
#include <QImage>
#include <QSize>
#include <QString>

namespace scenes {

QImage Background(QSize size);   // the main window's backdrop
QImage Splash(QSize size);       // shown while the program starts
QImage AboutBack(QSize size);    // behind the About box's panel
QImage AboutPicture(QSize size); // the picture inside the About box
// A video's title card: a heading and one line beneath it.
QImage TitleCard(QSize size, const QString& heading, const QString& line);

} // namespace scenes
