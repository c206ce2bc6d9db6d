#pragma once

#include <Qt>

// The border of a fixed-size dialog, which both windows have: a title, the
// system menu and the close button, and neither minimise nor maximise, since
// the layout is made for one size.
inline Qt::WindowFlags FixedDialogFlags(Qt::WindowType type)
{
    return type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
}
