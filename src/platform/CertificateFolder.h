#pragma once

#include <QString>

namespace numbrook {

// The user's home folder: $HOME, or the home the password database gives the user when HOME is
// unset or names no folder. Empty when neither names an existing folder other than the root,
// so that nothing is ever saved at the top of the file system.
QString homeFolder();

// The documents folder of the given home: the one named in the user's XDG user-dirs file
// ($XDG_CONFIG_HOME, else home/.config, then user-dirs.dirs), else home/Documents.
QString documentsFolderIn(const QString& home);

// Where certificates are saved: the documents folder of homeFolder(), or an empty text when
// the user has no home folder.
QString certificateFolder();

} // namespace numbrook
