#pragma once

#include <QString>

// The folder of the message windows and of the single-instance locks. Every
// program of the user computes the same one, from the environment and the
// file system alone, so a host and its guests meet there:
//  1. $XDG_RUNTIME_DIR/talvera, when XDG_RUNTIME_DIR names a folder of the
//     user's own that no one else may enter (after su it often names another
//     user's folder). A missing one is made with mode 0700 when its parent
//     allows, as Qt does too, so that all choose alike;
//  2. else $HOME/.talvera/<host name>, when the home (HOME, or the user
//     database's when HOME is unset) is the user's own and no one else may
//     write in it, so that no other user can make or replace anything on the
//     way; one folder per machine, as a home may be shared between machines.
// The folder itself, and .talvera, are made with mode 0700 when missing, and
// are used only as real folders of the user's own that no one else may enter.
// Empty when neither can be used; `problem` (when given) then names each
// folder and says why it was refused.
QString MessageFolder(QString* problem = nullptr);

// "the message folder F cannot be used: R", with F quoted for the terminal.
QString MessageFolderRefusal(const QString& folder, const QString& reason);
