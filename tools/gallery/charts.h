#pragma once

#include <QDir>

// Writes the chart pictures into the folder; returns how many files failed.
int WriteChartPictures(const QDir& folder);
