#include "shell/Transl.h"

QString RemoveDiacritics(const QString& text)
{
    // The transliteration comes with the language modules; until then texts
    // are shown as they are.
    return text;
}
