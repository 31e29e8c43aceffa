#pragma once

#include <QtGlobal>

namespace tallymere
{

// What one request may ask of the server, and how many are served at once.
// Each limit is answered with its own JSON error (see ApiError).
struct ServerLimits {
    // The largest request body: 413 beyond it.
    qint64 maxBodyBytes = qint64(20) << 20;
    // The most words (tokens of the token definition) one text may hold: 413 beyond.
    qint64 maxWordsPerText = 200'000;
    // The most texts, and the most uploaded lists, one request may send: 413 beyond.
    int maxTexts = 50;
    int maxLists = 50;
    // The characters a text or list may hold once read: 413 beyond.
    qsizetype maxCharacters = 10'000'000;
    // How long the work of one request may run: 503 beyond, the work dropped.
    int maxSeconds = 60;
    // How many requests are worked on at once; the others wait in turn.
    int maxActive = 2;
    // How many may wait, and for how long, before 503 with Retry-After.
    int maxQueued = 64;
    int maxQueueSeconds = 30;
    // The threads that read requests and write answers (connections at once).
    int connectionThreads = 64;
};

} // namespace tallymere
