#pragma once
// The toolkit's file chooser, its detail list in the language of the default
// locale (FileChooserListModel.h) and its columns wide enough for their texts.
#include <QString>

namespace platform {

enum class ChooserPurpose { Open, Save };

// Runs the chooser modally from startPath (a folder, a file, or a folder and
// a file name to offer). Returns the chosen path, or an empty text when the
// user cancelled. Opening accepts only an existing file.
QString runFileChooser(ChooserPurpose purpose, const QString& title, const QString& startPath, const QString& filter);

}  // namespace platform
