#pragma once
// Loads what a page count needs the first time (the font database and the
// fonts at the layout's resolution), so that a program can do it while it
// waits anyway and its first document costs no more than the next one.
namespace wordproc {

void LoadPageFonts();

}  // namespace wordproc
