/*
 * Times each phase of profiling one text on its own against a fresh temporary store: tokenising,
 * inserting the profile rows, running the tag statement, committing, and reading the tagged text
 * back, printing the seconds of each. The level colours, level list and profile tables are
 * created, in that order, before any row is written.
 */
#include "config/Settings.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/GetFileProfile.h"
#include "profiling/LevelColorScheme.h"
#include "profiling/ProfileRowWriter.h"
#include "profiling/Tokenizer.h"
#include "store/CreateLevelColorsTable.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <SQLiteCpp/Transaction.h>
#include <cstdio>
int main(int argc, char**argv){
  QCoreApplication app(argc, argv);
  Settings::reset_to_defaults(); Settings::MASTER_LIST.clear(); Settings::IGNORE_LIST.clear();
  QTemporaryDir dir; auto c = StoreConnection::open(dir.filePath(QStringLiteral("b.db"))).value().release();
  Settings::level_color_pairs = LevelColorScheme::levelColorPairs(3,false,QStringLiteral("black"));
  CreateLevelColorsTable(*c).start(); CreateLevelListTable(*c).start(); CreateProfileTable(*c).initialize_table();
  QString text; for (int i=0;i<200000;++i) text += QStringLiteral("The cat, sat on mat & dog\n").mid(0, 4+ (i%3));
  // 250000 copies of a 20-character sentence make a text of 5,000,000 characters for every phase
  // to work on.
  text = QString(); for (int i=0;i<250000;++i) text += QStringLiteral("the able zorp went. ");
  QElapsedTimer t; t.start();
  auto tok = Tokenizer::create(Settings::TOKEN_DEFINITION);
  auto pieces = tok->pieces(text); printf("tokenise %zd: %.3f\n", (size_t)pieces.size(), t.nsecsElapsed()/1e9); t.restart();
  { SQLite::Transaction tr(c->db()); ProfileRowWriter::insertRows(*c, 1, text, tok.value()); printf("insert: %.3f\n", t.nsecsElapsed()/1e9); t.restart();
    SQLite::Statement tag(c->db(), ProfileRowWriter::tagStatement()); tag.bind(1, 1); tag.exec(); printf("tag: %.3f\n", t.nsecsElapsed()/1e9); t.restart();
    tr.commit(); printf("commit: %.3f\n", t.nsecsElapsed()/1e9); t.restart(); }
  // Read once the transaction's scope has closed, so it sees the committed rows.
  auto rows = GetFileProfile::tagged_text(*c, 1); printf("tagged %zd: %.3f\n", (size_t)rows->size(), t.nsecsElapsed()/1e9);
}
