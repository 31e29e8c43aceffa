#pragma once

#include "core/Result.h"
#include "families/FamilyBuilder.h"

#include <QString>
#include <QStringList>

namespace tallymere
{

// Making word family lists from headword lists, for the window and the
// command line alike.
class FamilyFiles
{
public:
    // Reads the lists (see HeadwordListReader) and makes their families with
    // the lexical database of the folder. Fails with the database's message
    // or "PATH: error" for a list that cannot be read, and with "stopped"
    // when the progress stops the run.
    static Result<FamilyLists> make(
        const QStringList &paths, const QString &wordNetFolder, const FamilyProgress &progress = {});

    // Writes each list to its name in the folder (made when absent). Every
    // file is written whole to a temporary file first and only then are they
    // put in place, so a failure leaves the folder's files as they were.
    // Fails with "'PATH': error".
    static Status write(const QString &folder, const QList<FamilyList> &lists);

    // The message of the window and the command line tool on what was made.
    static QString summary(const FamilyLists &made);
};

} // namespace tallymere
