#pragma once
// The windows' texts in the interface language: the installed language
// module's texts (texts/LanguageModule.h) go on the controls of the same
// objectName, each window from the section of its class ("TMAINFORM" ...).
// Only texts change: a window's title; the caption of a button, label, group
// box, menu, menu item or page tab; tool tips; the items a list or radio
// group already has; a file-name edit's filter. A text the module lacks is
// the window's own: what an earlier module put there is given back.

class QString;
class QWidget;

// The section's texts on `window` and its controls, not on the windows it
// holds (each has its own section).
void ReloadFormTexts(QWidget* window, const QString& section);
// ReloadFormTexts for each of the program's ten windows.
void ReloadForms();
