#pragma once
// What the display's window system does with the program's top-level
// windows. On X a window manager, when one runs, frames, places and
// maximises them; without one a window is exactly where and as large as
// the program makes it, with no frame, and a maximise nobody acts on.
// Offscreen counts as a display without a window manager; any other
// platform frames and maximises windows itself.
#include <QMargins>
#include <optional>

class QWidget;

namespace vcl {

// True when something frames windows and acts on their maximising.
bool WindowManagerRuns();

// The frame the window system puts around a top-level window: none
// without a window manager; with one, what it reports for this window
// (on X its _NET_FRAME_EXTENTS), and nothing before it has framed it.
std::optional<QMargins> WindowFrame(const QWidget* window);

}  // namespace vcl
