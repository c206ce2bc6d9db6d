#pragma once

#include "platform/graphicstypes.h"

#include <QImage>
#include <vector>

// A 32-bit picture kept so that a control can put back what lay under a part
// it draws anew, instead of its whole picture. Most of its rows repeat others
// (the grid under a dot matrix, a field of one colour), and each is read from
// the first of its kind: putting back an area reads a few rows that stay in
// the cache rather than one new row per row.
class TKeptPixels {
public:
    TKeptPixels() = default;
    explicit TKeptPixels(QImage picture);

    bool IsNull() const { return picture_.isNull(); }
    const QImage& Picture() const { return picture_; }
    // Copies `area`, clipped to both, into `picture`, which has the same size.
    void RestoreArea(QImage& picture, TRect area) const;

private:
    QImage picture_;
    std::vector<int> rowSource_;
};
