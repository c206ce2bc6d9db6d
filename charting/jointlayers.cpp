/*
 * Keeps two tables of sixteen entries, one per axis, each entry naming the layer whose range that
 * layer follows. SetControlledBy checks every join against the current table, then hands the
 * change to the range hook and the change hook, in that order. Assign copies both tables whole and
 * calls only the change hook.
 */
#include "charting/jointlayers.h"

#include "charting/qlberrors.h"
#include "charting/qlbtypes.h"

#include <QStringList>

TJointLayers::TJointLayers(QObject* parent) : QObject(parent)
{
    // Identity start: entry i holds i + 1, so every layer controls itself.
    for (int i = 0; i < 16; ++i)
        x_[size_t(i)] = y_[size_t(i)] = i + 1;
}

int TJointLayers::ControlledBy(int layer, Axis axis) const
{
    return layer >= 1 && layer <= 16 ? Table(axis)[size_t(layer - 1)] : layer;
}

void TJointLayers::SetControlledBy(int layer, Axis axis, int controller)
{
    // The controller is checked before the layer, so SetControlledBy(20, X, 0) throws while
    // SetControlledBy(20, X, 3) silently does nothing.
    if (controller < 1 || controller > 16)
        throw EQLBGraphPaneError("Destination layer " + std::to_string(controller) + " is out of range");
    if (layer < 1 || layer > 16)
        return;
    std::array<int, 16>& table = Table(axis);
    if (controller == layer) {
        table[size_t(layer - 1)] = layer;
        return;
    }
    // A controller that follows another layer would make a chain, so it is refused.
    if (table[size_t(controller - 1)] != controller)
        throw EQLBGraphPaneError("Destination layer " + std::to_string(controller) + " is already joined");
    QStringList joined;
    // Layers already following this one would be left following a layer that no longer controls
    // itself.
    for (int other = 1; other <= 16; ++other)
        if (other != layer && table[size_t(other - 1)] == layer)
            joined << QString::number(other);
    if (!joined.isEmpty())
        throw EQLBGraphPaneError("Layer " + std::to_string(layer) + " is joined by other layers ("
                                 + joined.join(QStringLiteral(", ")).toStdString() + ")");
    table[size_t(layer - 1)] = controller;
    // Runs after the entry is written, so the hook's ControlledBy calls already see the new
    // controller.
    if (ApplyControllerRange)
        ApplyControllerRange(layer, axis);
    if (OnChange)
        OnChange(this);
}

void TJointLayers::Assign(const TJointLayers& source)
{
    x_ = source.x_;
    y_ = source.y_;
    if (OnChange)
        OnChange(this);
}
