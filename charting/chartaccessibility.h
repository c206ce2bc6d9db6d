#pragma once

// A chart as a screen reader meets it: one chart object with its name and
// description (what it shows), without the rulers and settings inside it.
void InstallChartAccessibility();
