#pragma once
// The demo pictures, each painted to the size it is asked for.
#include <QImage>
#include <QSize>
#include <QString>

namespace scenes {

QImage Background(QSize size);   // the main window's backdrop
// The main window shows its backdrop from the top-left corner in a client
// area that is smaller than the window by its frame and its menu bar (about
// 8 x 53 pixels): the part of the picture at its right and bottom edges that
// no window shows, and the part that every window shows.
inline const QSize BackgroundHiddenStrip{16, 96};
QRect BackgroundShownPart(QSize size);
QImage Splash(QSize size);       // shown while the program starts
QImage AboutBack(QSize size);    // behind the About box's panel
QImage AboutPicture(QSize size); // the picture inside the About box
// A video's title card: a heading and one line beneath it.
QImage TitleCard(QSize size, const QString& heading, const QString& line);

} // namespace scenes
