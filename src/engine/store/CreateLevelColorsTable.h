#pragma once

#include "config/ConfigField.h"
#include "core/Notifier.h"
#include "core/Result.h"
#include "store/StoreConnection.h"

#include <optional>

namespace tallymere
{

// The level colour table level_colors: the opening and closing highlight tag of every level.
class CreateLevelColorsTable : public Notifier
{
    Q_OBJECT
public:
    explicit CreateLevelColorsTable(StoreConnection &connection, QObject *parent = nullptr);

    // Rebuilds level_colors from level_color_pairs in one transaction.
    Status start();
    Status create_table();
    Status add_values_to_db(const LevelColorPairs &pairs);
    // The out-of-list level of the table (OutOfListLevel::read); absent when it has no rows.
    Result<std::optional<int>> get_out_list_id();

    static QString openingTag(const QString &colour);
    static QString closingTag() { return QStringLiteral("</span>"); }

private:
    void createTable();
    void insertPairs(const LevelColorPairs &pairs);

    StoreConnection &m_connection;
};

} // namespace tallymere
