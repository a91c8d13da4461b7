// WritableFolder: where a save dialog proposes a file when the program's own folder takes none.
#pragma once

#include <QString>

namespace skorvin::ui {

// The name a save dialog proposes for a file (a bare name opens the dialog in the current folder,
// which is the program's for a host started from its icon): name as it is where a file can be made
// in the current folder, else name in the user's documents folder, since a host installed under
// Program Files may not write its own folder. A name with a folder of its own is kept.
QString inWritableFolder(const QString& name);

} // namespace skorvin::ui
