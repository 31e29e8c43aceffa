#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace tallymere
{

// A map from word form to headword that keeps the place of each form's first entry.
class FamilyMap
{
public:
    // Gives the form the headword; a form already in the map keeps its place.
    void set(const QString &form, const QString &headword)
    {
        const auto known = m_index.constFind(form);
        if (known != m_index.constEnd()) {
            m_entries[*known].second = headword;
            return;
        }
        m_index.insert(form, m_entries.size());
        m_entries.append({ form, headword });
    }
    const QList<QPair<QString, QString>> &entries() const { return m_entries; }

private:
    QHash<QString, qsizetype> m_index;
    QList<QPair<QString, QString>> m_entries;
};

} // namespace tallymere
