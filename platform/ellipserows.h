#pragma once

#include <cstddef>
#include <vector>

// The ellipse inscribed in a box of pixels, as one span per row: every pixel
// whose centre lies inside the ellipse through the box's edges, with the middle
// row(s) and column(s) always reaching the box's sides, so that the shape
// touches the middle of all four sides, however flat the box, and no pixel
// leaves it. Each row is one run of pixels, so the boundary of the shape is a
// closed outline.
class TEllipseRows {
public:
    // The box: left and top included, right and bottom excluded. Only rows
    // first .. last - 1 are computed (the caller's visible rows and a margin).
    TEllipseRows(int left, int top, int right, int bottom, int first, int last);

    int First() const { return first_; }
    int Last() const { return first_ + int(left_.size()); }
    // Row y's span [Left, Right], both included; empty (Left > Right) outside the box.
    int Left(int y) const { return Has(y) ? left_[std::size_t(y - first_)] : 1; }
    int Right(int y) const { return Has(y) ? right_[std::size_t(y - first_)] : 0; }
    // The part of row y that stays when a pen of `width` pixels is laid along
    // the boundary inside the shape (every pixel within that distance of the
    // outside removed); empty when nothing stays.
    void Inner(int y, int width, int& innerLeft, int& innerRight) const;

private:
    bool Has(int y) const { return y >= first_ && y < Last(); }

    int first_;
    int boxTop_, boxBottom_;
    std::vector<int> left_, right_;
};
