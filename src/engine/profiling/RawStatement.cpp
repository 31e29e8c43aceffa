/*
 * Wraps one prepared statement of the raw store interface: the constructor prepares it, the binds
 * and step() reuse it run after run, and stored() sorts a step's result code into stored, refused
 * or thrown.
 */
#include "profiling/RawStatement.h"

#include <SQLiteCpp/Exception.h>

namespace tallymere
{

RawStatement::RawStatement(sqlite3 *db, const char *sql)
    : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        throw SQLite::Exception(db);
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_statement);
}

void RawStatement::bindId(int index, const FileId &id)
{
    if (id.typeId() == QMetaType::QString) {
        const QByteArray utf8 = id.toString().toUtf8();
        // A copy is added only when it differs from the last one, so one id bound to several
        // parameters of a row shares one buffer, while texts bound earlier keep their own bytes.
        if (m_idTexts.isEmpty() || m_idTexts.constLast() != utf8)
            m_idTexts.append(utf8);
        bindText(index, m_idTexts.constLast());
    } else {
        bindInt(index, id.toLongLong());
    }
}

int RawStatement::step()
{
    const int code = sqlite3_step(m_statement);
    // Resetting straight after the step readies the next run with the bindings left in place.
    sqlite3_reset(m_statement);
    return code;
}

bool RawStatement::stored(int code) const
{
    if (code == SQLITE_DONE)
        return true;
    // An extended code keeps its primary code in the low byte, so every kind of constraint failure
    // matches here.
    const int primary = code & 0xff;
    if (primary == SQLITE_CONSTRAINT || primary == SQLITE_TOOBIG || primary == SQLITE_MISMATCH)
        return false;
    throw SQLite::Exception(m_db, code);
}

void RawStatement::throwError(int code) const
{
    throw SQLite::Exception(m_db, code);
}

} // namespace tallymere
