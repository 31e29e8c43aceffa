#pragma once

#include "core/Result.h"
#include "core/TextLimits.h"
#include "text/LetterScanner.h"
#include "text/TieredSearch.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <chrono>
#include <memory>

namespace tallymere
{

// Where one token lies in a text, in UTF-16 code units.
struct TokenSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// One row of a tokenised text: the token (empty for the row before the first
// token) and the text that follows it up to the next token.
struct TokenPiece {
    QStringView token;
    QStringView token_ws;
};

// Cuts a text into tokens (the words of every profile, of the editor's
// selection statistics and of the extra ignore words): the successive non-overlapping matches of the token
// definition, searched from the start of the text, each search resuming where
// the previous match ended. A match of the empty text is not a token; the search
// then goes on one character further (a surrogate pair counts as one character).
class Tokenizer
{
public:
    // Compiles the definition; a definition the expression engine rejects gives
    // its message and the offset of the fault, and the empty definition, which
    // would find no token in any text, gives emptyDefinition().
    static Result<Tokenizer> create(const QString &definition);
    static QString emptyDefinition();

    // The expression of a definition as every word rule uses it: Unicode
    // property classes on, so \w, \b and [[:alpha:]] cover letters beyond ASCII.
    // For searches that take an expression (the editor's word search).
    static QRegularExpression expression(const QString &definition);

    // The tokens of a text. A search that the expression engine gives up (its
    // match or depth limit, reached by a definition that backtracks badly) fails
    // the whole text with "the token definition is too costly at offset N", N
    // being where that search began, in UTF-16 code units.
    // A text with more than maxTokens() tokens fails with TextLimits::tooManyTokens.
    // A text whose searches take more engine steps than its work budget
    // allows fails with tooCostly(), which names the definition; so does one
    // whose searches outlast the budget's clock backstop.
    Result<QList<TokenSpan>> tokens(const QString &text) const;

    // The work the searches of one text may take: steps of the expression
    // engine (see TieredSearch), a base allowance and a share per character
    // (UTF-16 code unit). Any definition that finds each token in one pass
    // is charged nothing; one that tries its alternatives over and over on
    // every word is charged for each word. The clock backstop stops work the
    // engine does not count, far above what the steps let through.
    struct WorkBudget {
        qint64 steps;
        qint64 stepsPerCharacter;
        std::chrono::nanoseconds time;
        std::chrono::nanoseconds timePerCharacter;
    };
    static constexpr WorkBudget DefaultWorkBudget { 500'000'000, 1'000, std::chrono::seconds(20),
        std::chrono::microseconds(20) };
    WorkBudget workBudget() const { return m_workBudget; }
    void setWorkBudget(WorkBudget budget) { m_workBudget = budget; }
    // The steps allowed for a text of that many characters.
    qint64 allowedSteps(qsizetype characters) const
    {
        return m_workBudget.steps + m_workBudget.stepsPerCharacter * characters;
    }
    // The clock backstop for a text of that many characters.
    std::chrono::nanoseconds allowedTime(qsizetype characters) const
    {
        return m_workBudget.time + m_workBudget.timePerCharacter * characters;
    }
    // The reason given when a text of that many characters takes more steps than allowed.
    QString tooCostly(qsizetype characters) const;
    // The reason given when it outlasts the clock backstop.
    QString tooSlow(qsizetype characters) const;

    // The most tokens one text may hold (TextLimits::MaxTokens unless set).
    qsizetype maxTokens() const { return m_maxTokens; }
    void setMaxTokens(qsizetype maxTokens) { m_maxTokens = maxTokens; }

    // The rows of a text: the text before the first token, then every token with
    // the text after it. Views into text, which must outlive them. Fails as
    // tokens() does.
    Result<QList<TokenPiece>> pieces(const QString &text) const;

    // Calls handle(piece) for each row of pieces(text) in order, without keeping
    // them all; for long texts. On a search given up, or past maxTokens() tokens,
    // the rows before it have been handled, the last row is not, and the failure
    // is returned.
    template <typename Handler> Status forEachPiece(const QString &text, Handler &&handle) const
    {
        const QStringView view(text);
        QStringView token;
        qsizetype after = 0;
        if (usesScanner(text)) {
            qsizetype count = 0;
            m_scanner->forEachToken(view, [&](qsizetype start, qsizetype length) {
                if (++count > m_maxTokens)
                    return false;
                handle(TokenPiece { token, view.mid(after, start - after) });
                token = view.mid(start, length);
                after = start + length;
                return true;
            });
            if (count > m_maxTokens)
                return Status::failure(TextLimits::tooManyTokens(m_maxTokens));
            handle(TokenPiece { token, view.mid(after) });
            return {};
        }
        qsizetype count = 0;
        TieredSearch search = searchOf(text);
        qsizetype start = 0;
        qsizetype length = 0;
        while (search.next(start, length)) {
            if (++count > m_maxTokens)
                return Status::failure(TextLimits::tooManyTokens(m_maxTokens));
            handle(TokenPiece { token, view.mid(after, start - after) });
            token = view.mid(start, length);
            after = start + length;
        }
        const Status finished = stopStatus(search, text.size());
        if (!finished.ok())
            return finished;
        handle(TokenPiece { token, view.mid(after) });
        return {};
    }

private:
    explicit Tokenizer(QRegularExpression expression, std::shared_ptr<const LetterScanner> scanner);
    // Whether the text is cut by the letter scanner rather than the engine.
    bool usesScanner(const QString &text) const { return m_scanner && QStringView(text).isValidUtf16(); }
    TieredSearch searchOf(const QString &text) const
    {
        return TieredSearch(m_tiers, text, allowedSteps(text.size()), allowedTime(text.size()));
    }
    // Why a search that stopped stopped short of the end, or success.
    Status stopStatus(const TieredSearch &search, qsizetype characters) const;
    QRegularExpression m_expression;
    QList<TieredSearch::Tier> m_tiers;
    qsizetype m_maxTokens = TextLimits::MaxTokens;
    WorkBudget m_workBudget = DefaultWorkBudget;
    // Set for the default definition: the same tokens without the engine.
    std::shared_ptr<const LetterScanner> m_scanner;
};

} // namespace tallymere
