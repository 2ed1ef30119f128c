#pragma once
// The toolkit's own texts (the buttons of message boxes, the file choosers)
// in the language of the window, from the translations Qt ships, and that
// language's locale as the default one, by which the file choosers' lists
// show sizes, dates and file types.
namespace platform {

// Makes simplified Chinese (China) or traditional Chinese (Taiwan) the
// default locale, then loads the toolkit's translation of that language in
// place of one loaded before. False when the translation file is missing or
// unreadable; the toolkit's texts then stay English, the locale is set all
// the same.
bool installToolkitLanguage(bool traditionalChinese);

}  // namespace platform
