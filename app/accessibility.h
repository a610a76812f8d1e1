#pragma once

// What a screen reader is told about the window beyond what Qt's own
// widgets say: the window is a frame, its toolbar strip a tool bar, a
// caption that names one radio button of a group names every one of them,
// and the validating edit and the copies box take from assistive tools
// only the edits their check allows.
void installAccessibility();
