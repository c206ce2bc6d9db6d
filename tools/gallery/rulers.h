#pragma once

#include <QDir>

// Writes the ruler pictures into the folder; returns how many files failed.
int WriteRulerPictures(const QDir& folder);
