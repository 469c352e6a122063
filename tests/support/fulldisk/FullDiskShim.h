#pragma once
// The settings of the full-disk shim (FullDiskShim.cpp) when it is linked
// into a test program; preloaded, it reads them from the environment.
extern "C" {
// From now on the files whose names contain Match are on a full disk: the
// write point numbered At fails (0: none) and every write after it, and
// only FreeBytes bytes are free (-1: no limit). Log: a file for one line a
// point, or "".
void corvanta_full_disk_arm(const char* match, long at, long long freeBytes, const char* log);
void corvanta_full_disk_disarm();
long corvanta_full_disk_points();  // write points counted since the arming
long corvanta_full_disk_failed();  // of them made to fail or cut short
}
