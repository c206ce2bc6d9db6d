/*
 * Declares TJointLayers, a QObject that records, for each of layers 1 .. 16 and each axis, the
 * layer whose range it follows. Its thirty-two Qt properties, a getter and setter for each layer
 * and axis, forward to ControlledBy and SetControlledBy, so a property write gets the same checks
 * and exceptions as a direct call. The owner sets ApplyControllerRange and OnChange to receive the
 * work a join causes: a join calls the range hook and then OnChange, while Assign calls only
 * OnChange. Both tables are private and change only through SetControlledBy and Assign.
 */
#pragma once

#include "platform/events.h"

#include <QObject>
#include <array>
#include <functional>

// Which layer each layer takes its x and its y range from. By default every layer
// controls itself; chains are not allowed: a controlling layer controls itself.
class TJointLayers : public QObject {
    Q_OBJECT
    Q_PROPERTY(int L01xControlledBy READ L01xControlledBy WRITE SetL01xControlledBy)
    Q_PROPERTY(int L01yControlledBy READ L01yControlledBy WRITE SetL01yControlledBy)
    Q_PROPERTY(int L02xControlledBy READ L02xControlledBy WRITE SetL02xControlledBy)
    Q_PROPERTY(int L02yControlledBy READ L02yControlledBy WRITE SetL02yControlledBy)
    Q_PROPERTY(int L03xControlledBy READ L03xControlledBy WRITE SetL03xControlledBy)
    Q_PROPERTY(int L03yControlledBy READ L03yControlledBy WRITE SetL03yControlledBy)
    Q_PROPERTY(int L04xControlledBy READ L04xControlledBy WRITE SetL04xControlledBy)
    Q_PROPERTY(int L04yControlledBy READ L04yControlledBy WRITE SetL04yControlledBy)
    Q_PROPERTY(int L05xControlledBy READ L05xControlledBy WRITE SetL05xControlledBy)
    Q_PROPERTY(int L05yControlledBy READ L05yControlledBy WRITE SetL05yControlledBy)
    Q_PROPERTY(int L06xControlledBy READ L06xControlledBy WRITE SetL06xControlledBy)
    Q_PROPERTY(int L06yControlledBy READ L06yControlledBy WRITE SetL06yControlledBy)
    Q_PROPERTY(int L07xControlledBy READ L07xControlledBy WRITE SetL07xControlledBy)
    Q_PROPERTY(int L07yControlledBy READ L07yControlledBy WRITE SetL07yControlledBy)
    Q_PROPERTY(int L08xControlledBy READ L08xControlledBy WRITE SetL08xControlledBy)
    Q_PROPERTY(int L08yControlledBy READ L08yControlledBy WRITE SetL08yControlledBy)
    Q_PROPERTY(int L09xControlledBy READ L09xControlledBy WRITE SetL09xControlledBy)
    Q_PROPERTY(int L09yControlledBy READ L09yControlledBy WRITE SetL09yControlledBy)
    Q_PROPERTY(int L10xControlledBy READ L10xControlledBy WRITE SetL10xControlledBy)
    Q_PROPERTY(int L10yControlledBy READ L10yControlledBy WRITE SetL10yControlledBy)
    Q_PROPERTY(int L11xControlledBy READ L11xControlledBy WRITE SetL11xControlledBy)
    Q_PROPERTY(int L11yControlledBy READ L11yControlledBy WRITE SetL11yControlledBy)
    Q_PROPERTY(int L12xControlledBy READ L12xControlledBy WRITE SetL12xControlledBy)
    Q_PROPERTY(int L12yControlledBy READ L12yControlledBy WRITE SetL12yControlledBy)
    Q_PROPERTY(int L13xControlledBy READ L13xControlledBy WRITE SetL13xControlledBy)
    Q_PROPERTY(int L13yControlledBy READ L13yControlledBy WRITE SetL13yControlledBy)
    Q_PROPERTY(int L14xControlledBy READ L14xControlledBy WRITE SetL14xControlledBy)
    Q_PROPERTY(int L14yControlledBy READ L14yControlledBy WRITE SetL14yControlledBy)
    Q_PROPERTY(int L15xControlledBy READ L15xControlledBy WRITE SetL15xControlledBy)
    Q_PROPERTY(int L15yControlledBy READ L15yControlledBy WRITE SetL15yControlledBy)
    Q_PROPERTY(int L16xControlledBy READ L16xControlledBy WRITE SetL16xControlledBy)
    Q_PROPERTY(int L16yControlledBy READ L16yControlledBy WRITE SetL16yControlledBy)

public:
    // Picks which of the two tables a call reads or writes.
    enum class Axis { X, Y };

    // Both tables start as the identity, every layer controlling itself.
    explicit TJointLayers(QObject* parent = nullptr);

    // The controller of a layer's x or y range (layers 1 .. 16).
    int ControlledBy(int layer, Axis axis) const;
    // Makes `controller` control the layer's axis. Raises EQLBGraphPaneError for a
    // controller outside 1 .. 16, one that is itself joined to another layer, or a
    // layer that other layers are joined to. Giving a layer back to itself changes
    // no range and notifies nothing; otherwise ApplyControllerRange gives the layer
    // its controller's range and OnChange follows.
    void SetControlledBy(int layer, Axis axis, int controller);

    // The source's table was valid as a whole, so it is taken whole, without the
    // per-entry checks that could refuse an intermediate state; one notification.
    void Assign(const TJointLayers& source);

    // Properties for layer 1; each later pair has the same form with its own layer number, so a
    // getter for an untouched layer returns that layer.
    int L01xControlledBy() const { return ControlledBy(1, Axis::X); }
    // For example, with no joins yet, SetL03xControlledBy(1) writes 1 into x_[2]; a later
    // SetL05xControlledBy(3) then throws, as layer 3 no longer controls itself.
    void SetL01xControlledBy(int value) { SetControlledBy(1, Axis::X, value); }
    int L01yControlledBy() const { return ControlledBy(1, Axis::Y); }
    // The y table is checked on its own: joins on x never refuse a y join.
    void SetL01yControlledBy(int value) { SetControlledBy(1, Axis::Y, value); }
    int L02xControlledBy() const { return ControlledBy(2, Axis::X); }
    void SetL02xControlledBy(int value) { SetControlledBy(2, Axis::X, value); }
    int L02yControlledBy() const { return ControlledBy(2, Axis::Y); }
    void SetL02yControlledBy(int value) { SetControlledBy(2, Axis::Y, value); }
    int L03xControlledBy() const { return ControlledBy(3, Axis::X); }
    void SetL03xControlledBy(int value) { SetControlledBy(3, Axis::X, value); }
    int L03yControlledBy() const { return ControlledBy(3, Axis::Y); }
    void SetL03yControlledBy(int value) { SetControlledBy(3, Axis::Y, value); }
    int L04xControlledBy() const { return ControlledBy(4, Axis::X); }
    void SetL04xControlledBy(int value) { SetControlledBy(4, Axis::X, value); }
    int L04yControlledBy() const { return ControlledBy(4, Axis::Y); }
    void SetL04yControlledBy(int value) { SetControlledBy(4, Axis::Y, value); }
    // Giving a layer its own number, as SetL05xControlledBy(5), always succeeds for layers 1 ..
    // 16, even while other layers follow it.
    int L05xControlledBy() const { return ControlledBy(5, Axis::X); }
    void SetL05xControlledBy(int value) { SetControlledBy(5, Axis::X, value); }
    int L05yControlledBy() const { return ControlledBy(5, Axis::Y); }
    void SetL05yControlledBy(int value) { SetControlledBy(5, Axis::Y, value); }
    int L06xControlledBy() const { return ControlledBy(6, Axis::X); }
    void SetL06xControlledBy(int value) { SetControlledBy(6, Axis::X, value); }
    int L06yControlledBy() const { return ControlledBy(6, Axis::Y); }
    void SetL06yControlledBy(int value) { SetControlledBy(6, Axis::Y, value); }
    int L07xControlledBy() const { return ControlledBy(7, Axis::X); }
    void SetL07xControlledBy(int value) { SetControlledBy(7, Axis::X, value); }
    int L07yControlledBy() const { return ControlledBy(7, Axis::Y); }
    void SetL07yControlledBy(int value) { SetControlledBy(7, Axis::Y, value); }
    int L08xControlledBy() const { return ControlledBy(8, Axis::X); }
    void SetL08xControlledBy(int value) { SetControlledBy(8, Axis::X, value); }
    int L08yControlledBy() const { return ControlledBy(8, Axis::Y); }
    void SetL08yControlledBy(int value) { SetControlledBy(8, Axis::Y, value); }
    // A setter throwing from a property write leaves the table as it was, since every check runs
    // before the entry is written.
    int L09xControlledBy() const { return ControlledBy(9, Axis::X); }
    void SetL09xControlledBy(int value) { SetControlledBy(9, Axis::X, value); }
    int L09yControlledBy() const { return ControlledBy(9, Axis::Y); }
    void SetL09yControlledBy(int value) { SetControlledBy(9, Axis::Y, value); }
    int L10xControlledBy() const { return ControlledBy(10, Axis::X); }
    void SetL10xControlledBy(int value) { SetControlledBy(10, Axis::X, value); }
    int L10yControlledBy() const { return ControlledBy(10, Axis::Y); }
    void SetL10yControlledBy(int value) { SetControlledBy(10, Axis::Y, value); }
    int L11xControlledBy() const { return ControlledBy(11, Axis::X); }
    void SetL11xControlledBy(int value) { SetControlledBy(11, Axis::X, value); }
    int L11yControlledBy() const { return ControlledBy(11, Axis::Y); }
    void SetL11yControlledBy(int value) { SetControlledBy(11, Axis::Y, value); }
    int L12xControlledBy() const { return ControlledBy(12, Axis::X); }
    void SetL12xControlledBy(int value) { SetControlledBy(12, Axis::X, value); }
    int L12yControlledBy() const { return ControlledBy(12, Axis::Y); }
    void SetL12yControlledBy(int value) { SetControlledBy(12, Axis::Y, value); }
    // Refused joins for layer 13 name in their message the layers already joined to it, in
    // ascending order.
    int L13xControlledBy() const { return ControlledBy(13, Axis::X); }
    void SetL13xControlledBy(int value) { SetControlledBy(13, Axis::X, value); }
    int L13yControlledBy() const { return ControlledBy(13, Axis::Y); }
    void SetL13yControlledBy(int value) { SetControlledBy(13, Axis::Y, value); }
    int L14xControlledBy() const { return ControlledBy(14, Axis::X); }
    void SetL14xControlledBy(int value) { SetControlledBy(14, Axis::X, value); }
    int L14yControlledBy() const { return ControlledBy(14, Axis::Y); }
    void SetL14yControlledBy(int value) { SetControlledBy(14, Axis::Y, value); }
    int L15xControlledBy() const { return ControlledBy(15, Axis::X); }
    void SetL15xControlledBy(int value) { SetControlledBy(15, Axis::X, value); }
    int L15yControlledBy() const { return ControlledBy(15, Axis::Y); }
    void SetL15yControlledBy(int value) { SetControlledBy(15, Axis::Y, value); }
    // Layer 16 is the last; its index in the tables is 15.
    int L16xControlledBy() const { return ControlledBy(16, Axis::X); }
    void SetL16xControlledBy(int value) { SetControlledBy(16, Axis::X, value); }
    int L16yControlledBy() const { return ControlledBy(16, Axis::Y); }
    // Value 16 is the largest controller accepted; 17 throws, even though the layer itself is
    // valid.
    void SetL16yControlledBy(int value) { SetControlledBy(16, Axis::Y, value); }

    // Called with the layer just joined and the axis, after its entry is written; an empty
    // function means the range is left to the owner. Neither Assign nor giving a layer back to
    // itself calls it.
    std::function<void(int layer, Axis axis)> ApplyControllerRange;
    // Called with this object after a join by SetControlledBy and after every Assign, when set.
    TNotifyEvent OnChange;

private:
    // Any axis other than X selects the y table.
    std::array<int, 16>& Table(Axis axis) { return axis == Axis::X ? x_ : y_; }
    const std::array<int, 16>& Table(Axis axis) const { return axis == Axis::X ? x_ : y_; }

    // Entry layer - 1 holds the controller of that layer's x range, 1 .. 16. Entries written
    // through SetControlledBy keep the rule that a controller controls itself; Assign copies
    // entries without checking them.
    std::array<int, 16> x_;
    // Same layout and rules as x_, for the y range.
    std::array<int, 16> y_;
};
