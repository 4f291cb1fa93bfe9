/*
 * Picks a network proxy for a URL from environment variables. environmentVariable reads a name in
 * lower case, then in upper case. bypassesProxy tests the host against no_proxy.
 * proxyFromEnvironment then takes <scheme>_proxy or all_proxy and builds an HTTP or SOCKS5 proxy
 * from it, falling back to no proxy at each failed step.
 */
#include "update/proxy.h"

#include <QtGlobal>

namespace trelomat {
namespace {

QString environmentVariable(const QString& name) {
    const QString lower = qEnvironmentVariable(name.toLower().toLatin1().constData());
    return lower.isEmpty() ? qEnvironmentVariable(name.toUpper().toLatin1().constData()) : lower;
}

bool bypassesProxy(const QString& host) {
    for (QString entry :
         environmentVariable(QStringLiteral("no_proxy")).split(u',', Qt::SkipEmptyParts)) {
        entry = entry.trimmed();
        if (entry == u"*")
            return true;
        // Drops a ":port" suffix, so "host.lan:8080" becomes "host.lan"; entries containing "]"
        // are left whole.
        if (const auto colon = entry.lastIndexOf(u':'); colon > 0 && !entry.contains(u']'))
            entry.truncate(colon);
        // Leading dots are removed, so ".lan" and "lan" both match "lan" itself and any "x.lan".
        while (entry.startsWith(u'.'))
            entry.remove(0, 1);
        // A suffix match needs a dot boundary: "mylan" does not match the entry "lan".
        if (!entry.isEmpty() && (host.compare(entry, Qt::CaseInsensitive) == 0 ||
                                 host.endsWith(u'.' + entry, Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

} // namespace

QNetworkProxy proxyFromEnvironment(const QUrl& url) {
    if (bypassesProxy(url.host()))
        return QNetworkProxy::NoProxy;
    QString value = environmentVariable(url.scheme() + QStringLiteral("_proxy"));
    if (value.isEmpty())
        value = environmentVariable(QStringLiteral("all_proxy"));
    if (value.isEmpty())
        return QNetworkProxy::NoProxy;
    if (!value.contains(QStringLiteral("://")))
        value.prepend(QStringLiteral("http://"));
    const QUrl proxy(value.trimmed());
    if (!proxy.isValid() || proxy.host().isEmpty())
        return QNetworkProxy::NoProxy;
    const QString scheme = proxy.scheme().toLower();
    // startsWith also accepts "socks5h"; any other scheme, such as https, means no proxy.
    const auto type = scheme.startsWith(QStringLiteral("socks5")) ? QNetworkProxy::Socks5Proxy
                      : scheme == u"http"                         ? QNetworkProxy::HttpProxy
                                                                  : QNetworkProxy::NoProxy;
    if (type == QNetworkProxy::NoProxy)
        return type;
    // A proxy URL without a port gets 1080.
    return QNetworkProxy(type, proxy.host(), static_cast<quint16>(proxy.port(1080)),
                         proxy.userName(QUrl::FullyDecoded), proxy.password(QUrl::FullyDecoded));
}

} // namespace trelomat
