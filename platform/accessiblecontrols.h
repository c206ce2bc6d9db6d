#pragma once

// Qt's controls as a screen reader should meet them. Qt's plain containers list
// hidden children too (a tab control's other page, a panel's hidden or empty
// label, a browser's unused scroll bars), and its tab bar calls the current tab
// focused even while the focus is elsewhere. These interfaces show only what
// shows, and the focus only where it is. A top-level window is a frame with its
// title, a dialog a dialog.
void InstallAccessibleControls();
