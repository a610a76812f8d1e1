#pragma once

// What a screen reader is told about the window beyond what Qt's own
// widgets say: the window is a frame, its toolbar strip a tool bar, and a
// caption that names one radio button of a group names every one of them.
void InstallAccessibility();
