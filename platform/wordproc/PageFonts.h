#pragma once
// Loads what a page count and a first merge need the first time (the
// layout's device, fontconfig's matches, the faces that documents and
// cover blocks set, on that device, and their line measures) and keeps
// them for the run, so that a program can do it while it waits anyway and
// its first document costs no more than the next one. The one warm-up of
// the component; later calls do nothing.
namespace wordproc {

void LoadPageFonts();

}  // namespace wordproc
