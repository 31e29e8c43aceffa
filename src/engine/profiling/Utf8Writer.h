#pragma once

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

namespace tallymere
{

// UTF-8 of texts and of lower-cased tokens, written into reused buffers: the
// profile's insert loops encode a few short pieces for every token.
class Utf8Writer
{
public:
    // Sets out to the UTF-8 of text.
    void encode(QStringView text, QByteArray &out);
    // Appends the UTF-8 of text to out.
    void append(QStringView text, QByteArray &out);
    // Sets out to the UTF-8 of the token lower-cased, as UnicodeLowerCase gives it.
    void encodeLower(QStringView token, QByteArray &out);

private:
    QStringEncoder m_encoder { QStringEncoder::Utf8, QStringEncoder::Flag::Stateless };
};

} // namespace tallymere
