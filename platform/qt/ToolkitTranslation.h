#pragma once
// The toolkit's own texts (the buttons of message boxes, the file dialogs)
// in the language of the window, from the translations Qt ships.
namespace platform {

// Loads the simplified- or traditional-Chinese translation of the toolkit
// and puts it in place of one loaded before. False when its file is missing
// or unreadable; the toolkit's texts then stay English.
bool installToolkitTranslation(bool traditionalChinese);

}  // namespace platform
