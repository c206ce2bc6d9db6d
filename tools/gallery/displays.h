#pragma once

#include <QDir>

// Writes the pictures of the display widgets into the folder; returns how many files failed.
int WriteDisplayPictures(const QDir& folder);
