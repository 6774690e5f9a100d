/*
 * Converts between QString and Windows-1250 bytes with Qt's string converters, building a fresh
 * decoder or encoder for each call so that no conversion state is shared. HasCp1250Bytes tests
 * whether text can be represented by doing a round trip.
 */
#include "platform/Cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kCodec = "windows-1250";
}

bool Cp1250Available()
{
    QStringDecoder decoder(kCodec);
    QStringEncoder encoder(kCodec);
    return decoder.isValid() && encoder.isValid();
}

QString DecodeCp1250(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodec);
    return decoder.decode(bytes);
}

QByteArray EncodeCp1250(const QString& text)
{
    QStringEncoder encoder(kCodec);
    QByteArray result;
    result.reserve(text.size());
    // Encode one character at a time so that an unmappable one can be told
    // apart (ICU substitutes 0x1A) and replaced by "?".
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character and is encoded as a whole; a high surrogate at the
        // very end is taken alone.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        QString one = text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        QByteArray b = encoder.encode(one);
        // Any result other than exactly one byte also means the character has no code-page byte.
        if (b.size() != 1 || (b.at(0) == '\x1a' && one != QStringLiteral("\x1a")))
            result.append('?');
        else
            result.append(b);
    }
    return result;
}

bool HasCp1250Bytes(const QString& text)
{
    // A character that became "?" changes the round trip, so the comparison fails.
    return DecodeCp1250(EncodeCp1250(text)) == text;
}
