#pragma once
// What the game tells the page it runs in (web/index.html) and asks of it: the browser build's
// one door to its page. Outside the browser every call does nothing.

namespace platform::desktop {

// The first frame is on the canvas: the page takes its loading screen away.
void pageShowGame();
// Copies the save folder into the browser's storage (IndexedDB) now, and again after a copy
// still running when the call comes.
void pageSyncSaves();
// The canvas's drawing size in pixels: its size on the page at the device's pixel ratio, held
// to `maxPixels` in all (a dense phone screen would cost more per frame than it shows). Sets the
// canvas to that size when it differs; false outside the browser.
bool pageFitCanvas(int& width, int& height, double maxPixels);

}  // namespace platform::desktop
