#pragma once
// The stacking of the program's top-level windows, the same on every
// display, with a window manager or without:
//
// - Every showing of a window raises and activates it. Without a window
//   manager a window made once and shown again would keep its old place
//   in the stack, under the window that called it.
// - While a modal window is up (a message box, a form's ShowModal, a
//   system dialog), the program's stay-on-top windows step back under it,
//   and take their place again when it goes. A window manager keeps a
//   stay-on-top window over every normal one, the boxes of the program
//   included.
// - A window whose frame has no minimise button that a window manager
//   minimises all the same comes back at once.
//
// The application object installs it once (vcl::CreateApplication); it
// watches the showing and hiding of every top-level widget.
class QWidget;

namespace vcl {

void InstallWindowStack();

// True while the stay-on-top window steps back under a modal window.
bool SteppedBack(const QWidget* window);

// The modal windows that are up now, the one shown last at the end.
int ModalDepth();

}  // namespace vcl
