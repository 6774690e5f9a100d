/*
 * Moves the user note between ConfigRecord and its field. CollectUserNote compares the typed text
 * with the note's shown form, so an untouched field leaves the held bytes unchanged.
 */
#include "editor/UserNote.h"

#include "texts/Transl.h"

namespace {

// A note from the transmitter may be padded with blanks or control bytes.
QString WithoutTrailingPadding(QString text)
{
    // Every character up to and including the blank counts as padding, control bytes included.
    while (!text.isEmpty() && text.back() <= QLatin1Char(' '))
        text.chop(1);
    return text;
}

} // namespace

QString ShownUserNote(const TShortText<32>& note)
{
    return RemoveDiacritics(WithoutTrailingPadding(note.Text()));
}

QString TypedUserNote(const QString& fieldText)
{
    QString text = fieldText;
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

void CollectUserNote(const QString& fieldText, TShortText<32>& note)
{
    const QString typed = TypedUserNote(fieldText);
    // A changed note is cut to 32 characters.
    if (typed != ShownUserNote(note))
        note.SetText(typed.left(32));
}
