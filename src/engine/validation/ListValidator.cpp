/*
 * Reads level list files into families and finds word forms that stand in more than one list. Each
 * file goes through get_headword_to_member_mapping, where the indented layout is first turned into
 * tab-separated rows and each row then becomes a headword with its sorted distinct forms.
 * validate_level_lists gathers, for each form, its list numbers and "headword [Ln]" labels across
 * all files, in the order the forms are first met. It reports the forms seen in two or more lists.
 */
#include "validation/ListValidator.h"

#include "config/Settings.h"
#include "core/CodePointOrder.h"
#include "documents/DocumentReader.h"
#include "text/UnicodeLowerCase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>

namespace tallymere
{

ListValidator::ListValidator(QObject *parent)
    : QObject(parent)
{
}

bool ListValidator::detect_nation(const QString &text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    // Empty text gives one empty line and so false.
    const QStringList lines = text.split(lineBreaks);
    return std::any_of(
        lines.begin(), lines.end(), [](const QString &line) { return line.startsWith(QLatin1Char('\t')); });
}

QString ListValidator::nation_to_rows(const QString &text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QStringList families;
    // Set by the first headword and never cleared, so later members always join the last family.
    bool open = false;
    for (const QString &line : text.split(lineBreaks)) {
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('\t'))) {
            // Example: the lines "run", "\truns" and "\tran" become the row "run\truns\tran".
            const QString member = line.trimmed();
            if (open)
                families.last() += QLatin1Char('\t') + member;
            else
                families.append(member); // a member before any headword stands as its own family
            continue;
        }
        families.append(line.trimmed());
        open = true;
    }
    return families.join(QLatin1Char('\n'));
}

HeadwordMap ListValidator::headword_map_from_text(const QString &text, bool ignoreCase)
{
    // This splits at each single CR or LF, so a CRLF leaves an empty piece, which the emptiness
    // test skips.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]"));
    HeadwordMap map;
    QHash<QString, qsizetype> position;
    for (const QString &piece : text.split(lineBreaks)) {
        // Trimming drops leading tabs, so the first field, the headword, is never empty.
        const QString line = piece.trimmed();
        if (line.isEmpty())
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        if (ignoreCase) {
            for (QString &field : fields)
                field = UnicodeLowerCase::lower(field);
        }
        // The headword is taken after lower-casing but before blank removal and sorting, and it
        // stays among the forms: "Run\truns\tran\trun" with ignoreCase gives headword "run" and
        // the forms ran, run, runs.
        const QString headword = fields.first();
        // A blank field between two tabs is no word form.
        fields.removeAll(QString());
        fields.removeDuplicates();
        std::sort(fields.begin(), fields.end(), codePointLess);
        // A headword seen again keeps its first place but takes the forms of its latest line.
        const auto found = position.constFind(headword);
        if (found != position.constEnd()) {
            map[*found].second = fields;
        } else {
            position.insert(headword, map.size());
            map.append({ headword, fields });
        }
    }
    return map;
}

QString ValidationResult::noDuplicatesText() const
{
    // Lists that could not be read were not checked: the others are not called all correct.
    return readErrors.isEmpty() ? QStringLiteral("All level lists are correct.")
                                : QStringLiteral("No duplicates were found in the level lists that could be read.");
}

QString ValidationResult::unreadText(qsizetype listCount) const
{
    if (readErrors.isEmpty())
        return {};
    return QStringLiteral("%1 of the %2 level lists could not be read and were not checked.")
        .arg(readErrors.size())
        .arg(listCount);
}

HeadwordMap ListValidator::get_headword_to_member_mapping(const QString &path, QString *error)
{
    // No path gives an empty map and leaves error untouched.
    if (path.isEmpty())
        return {};
    const DocumentContent content = get_content(path);
    if (!content.error.isEmpty()) {
        if (error)
            *error = content.error;
        return {};
    }
    // The layout is chosen from the whole text, so a single tab-led line switches the file to the
    // indented reading.
    const QString text = detect_nation(content.text) ? nation_to_rows(content.text) : content.text;
    return headword_map_from_text(text, Settings::IGNORE_CASE);
}

ValidationResult ListValidator::validate_level_lists(const QStringList &paths)
{
    // For each form, the zero-based indices of the lists it occurs in, and its labels in
    // code-point order.
    struct FormSets {
        std::set<int> levels;
        std::set<QString, decltype(&codePointLess)> labels { &codePointLess };
    };
    ValidationResult result;
    QList<QString> order; // forms in the order first met
    QHash<QString, FormSets> sets;
    for (int i = 0; i < paths.size(); ++i) {
        QString error;
        const HeadwordMap map = get_headword_to_member_mapping(paths.at(i), &error);
        // An unreadable list is recorded and contributes an empty map, so the remaining lists are
        // still compared.
        if (!error.isEmpty())
            result.readErrors.append({ paths.at(i), error });
        for (const auto &[headword, forms] : map) {
            // Example: headword "run" in the second list gives "run [L2]".
            const QString label = QStringLiteral("%1 [L%2]").arg(headword, QString::number(i + 1));
            for (const QString &form : forms) {
                auto found = sets.find(form);
                if (found == sets.end()) {
                    order.append(form);
                    found = sets.insert(form, FormSets {});
                }
                found->levels.insert(i);
                found->labels.insert(label);
            }
        }
    }
    // Ids count only reported rows, so they run 1, 2, 3 without gaps.
    int id = 0;
    for (const QString &form : std::as_const(order)) {
        const FormSets &formSets = sets[form];
        // A form found in one list only, even under several headwords, is no duplicate. Example:
        // "ran" under "run" in lists 1 and 3 gives labels "run [L1], run [L3]" and levels "1, 3".
        if (formSets.levels.size() < 2)
            continue;
        QStringList labels(formSets.labels.begin(), formSets.labels.end());
        QStringList levels;
        for (int level : formSets.levels)
            levels.append(QString::number(level + 1));
        result.rows.append(
            { QString::number(++id), form, labels.join(QStringLiteral(", ")), levels.join(QStringLiteral(", ")) });
    }
    return result;
}

} // namespace tallymere
