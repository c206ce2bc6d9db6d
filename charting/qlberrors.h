#pragma once

#include <stdexcept>

// The root of every error the charting library and the widgets raise; catching it
// catches them all.
class EQLBError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The errors of the chart control.
class EQLBGraphPaneError : public EQLBError {
public:
    using EQLBError::EQLBError;
};
