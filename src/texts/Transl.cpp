#include "texts/Transl.h"

#include <QHash>

namespace {
// Every letter with a diacritic that the Windows-1250 code page has, by its
// plain letter. Ł and Đ have no decomposition in Unicode, so the table is
// written out rather than derived.
const QHash<QChar, QChar>& PlainLetters()
{
    static const QHash<QChar, QChar> table = [] {
        const struct {
            char16_t plain;
            const char16_t* accented;
        } rows[] = {
            {u'A', u"ĄÁÂĂÄ"}, {u'a', u"ąáâăä"}, {u'C', u"ĆÇČ"},  {u'c', u"ćçč"},  {u'D', u"ĎĐ"},   {u'd', u"ďđ"},
            {u'E', u"ÉĘËĚ"},  {u'e', u"éęëě"},  {u'I', u"ÍÎ"},   {u'i', u"íî"},   {u'L', u"ŁĽĹ"},  {u'l', u"łľĺ"},
            {u'N', u"ŃŇ"},    {u'n', u"ńň"},    {u'O', u"ÓÔŐÖ"}, {u'o', u"óôőö"}, {u'R', u"ŔŘ"},   {u'r', u"ŕř"},
            {u'S', u"ŠŚŞ"},   {u's', u"šśş"},   {u'T', u"ŤŢ"},   {u't', u"ťţ"},   {u'U', u"ŮÚŰÜ"}, {u'u', u"ůúűü"},
            {u'Y', u"Ý"},     {u'y', u"ý"},     {u'Z', u"ŽŹŻ"},  {u'z', u"žźż"},
        };
        QHash<QChar, QChar> byLetter;
        for (const auto& row : rows)
            for (const char16_t* letter = row.accented; *letter; ++letter)
                byLetter.insert(QChar(*letter), QChar(row.plain));
        return byLetter;
    }();
    return table;
}
} // namespace

QString RemoveDiacritics(const QString& text)
{
    const QHash<QChar, QChar>& table = PlainLetters();
    QString plain = text;
    for (QChar& c : plain)
        c = table.value(c, c);
    return plain;
}
