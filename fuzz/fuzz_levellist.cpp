// The level list and master list parser on arbitrary bytes: the bytes are
// decoded as a list file is, and the text before the first U+0001 is the master
// list, the rest the level list; the first byte chooses case folding.

#include "documents/PlainTextReader.h"
#include "lists/LevelListParser.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool lowerCase = (data[0] & 1) != 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const tallymere::DocumentContent content = tallymere::decodePlainText(bytes);
    if (!content.error.isEmpty())
        return 0;
    const qsizetype split = content.text.indexOf(QChar(1));
    const QString masterText = split < 0 ? QString() : content.text.left(split);
    const QString levelText = split < 0 ? content.text : content.text.mid(split + 1);

    const tallymere::MasterList master = tallymere::LevelListParser::readMasterList(masterText);
    const tallymere::FamilyMap own = tallymere::LevelListParser::loadLevelList(levelText, lowerCase, {});
    const tallymere::FamilyMap merged = tallymere::LevelListParser::loadLevelList(levelText, lowerCase, master);
    // The merge keeps every form of the list and adds no form twice. (A master
    // family may place a form of the list before forms that precede it there.)
    QSet<QString> forms;
    for (const auto &entry : merged.entries()) {
        if (forms.contains(entry.first))
            std::abort();
        forms.insert(entry.first);
    }
    for (const auto &entry : own.entries()) {
        if (!forms.contains(entry.first))
            std::abort();
    }
    return 0;
}
