#pragma once

#include <QByteArray>
#include <QUrl>
#include <chrono>

namespace trelomat {

// At most this many bytes of the announcement are ever read.
inline constexpr qsizetype kAnnouncementBufferSize = 1024;
// The redirect limit of a fetch, each redirect to the same host and port only (Qt may follow one
// more before it gives up).
inline constexpr int kMostRedirects = 5;

// One GET of `url` (agent "Mozilla", "Accept: */*", proxy from the environment), blocking the
// calling thread until kAnnouncementBufferSize bytes of the body have come, the body has ended, or
// `limit` has passed for the whole exchange. Returns the body's first bytes, at most
// kAnnouncementBufferSize of them, of a 200 answer. Returns nothing (empty) when no such
// complete answer came: another status (an error page), no connection, a timeout, a connection
// that broke off mid-answer, a redirect to another host or port, or too many redirects.
QByteArray fetchAnnouncement(const QUrl& url, std::chrono::milliseconds limit);

} // namespace trelomat
