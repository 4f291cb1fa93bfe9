#pragma once

#include <QNetworkProxy>
#include <QUrl>

namespace trelomat {

// The proxy for `url` from the environment, as curl and wget read it: no_proxy (host suffixes
// separated by commas, "*" for all), then <scheme>_proxy, then all_proxy, lower case before
// upper case. A value without a scheme is an HTTP proxy; "socks5://" names a SOCKS proxy.
QNetworkProxy proxyFromEnvironment(const QUrl& url);

} // namespace trelomat
