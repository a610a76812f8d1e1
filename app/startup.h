#pragma once

class QCoreApplication;

// What the window and the command line share when they start: the
// program's names and version, and its translations.

// The application, organisation and version Qt reports (--version among them).
void nameProgram();
// Qt's own translations and the program's for the system's language, with
// the program's English plural forms ("1 printer dot wide") beneath every
// language. The translators belong to `app`.
void loadTranslations(QCoreApplication &app);
