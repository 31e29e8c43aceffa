#pragma once

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

#include <string>

namespace tallymere
{

// UTF-8 of texts and of lower-cased tokens, written into reused buffers: the
// profile's insert loops encode a few short pieces for every token.
class Utf8Writer
{
public:
    // Sets out to the UTF-8 of text.
    void encode(QStringView text, QByteArray &out);
    // Appends the UTF-8 of text to out. Inline for the commonest piece between
    // two tokens, one ASCII character.
    void append(QStringView text, std::string &out)
    {
        if (text.size() == 1 && text.front().unicode() < 0x80) {
            out.push_back(static_cast<char>(text.front().unicode()));
            return;
        }
        appendAny(text, out);
    }
    // Sets out to the UTF-8 of the token lower-cased, as UnicodeLowerCase gives it.
    void encodeLower(QStringView token, QByteArray &out);

private:
    void appendAny(QStringView text, std::string &out);

    QStringEncoder m_encoder { QStringEncoder::Utf8, QStringEncoder::Flag::Stateless };
};

} // namespace tallymere
