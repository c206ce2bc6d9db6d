#pragma once

// The HTML panel as a screen reader meets it: static text with its text, and
// its links as children that the reader can press (as a click does) or focus.
void InstallHTMLAccessibility();
