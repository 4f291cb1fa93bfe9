#include "update/proxy.h"

#include <QtGlobal>

namespace trelomat {
namespace {

QString zmienna(const QString& nazwa) {
    const QString lower = qEnvironmentVariable(nazwa.toLower().toLatin1().constData());
    return lower.isEmpty() ? qEnvironmentVariable(nazwa.toUpper().toLatin1().constData()) : lower;
}

bool bezProxy(const QString& host) {
    for (QString wpis : zmienna(QStringLiteral("no_proxy")).split(u',', Qt::SkipEmptyParts)) {
        wpis = wpis.trimmed();
        if (wpis == u"*")
            return true;
        if (const auto colon = wpis.lastIndexOf(u':'); colon > 0 && !wpis.contains(u']'))
            wpis.truncate(colon);
        while (wpis.startsWith(u'.'))
            wpis.remove(0, 1);
        if (!wpis.isEmpty() && (host.compare(wpis, Qt::CaseInsensitive) == 0 ||
                                host.endsWith(u'.' + wpis, Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

} // namespace

QNetworkProxy proxyZSrodowiska(const QUrl& adres) {
    if (bezProxy(adres.host()))
        return QNetworkProxy::NoProxy;
    QString wartosc = zmienna(adres.scheme() + QStringLiteral("_proxy"));
    if (wartosc.isEmpty())
        wartosc = zmienna(QStringLiteral("all_proxy"));
    if (wartosc.isEmpty())
        return QNetworkProxy::NoProxy;
    if (!wartosc.contains(QStringLiteral("://")))
        wartosc.prepend(QStringLiteral("http://"));
    const QUrl proxy(wartosc.trimmed());
    if (!proxy.isValid() || proxy.host().isEmpty())
        return QNetworkProxy::NoProxy;
    const QString scheme = proxy.scheme().toLower();
    const auto typ = scheme.startsWith(QStringLiteral("socks5")) ? QNetworkProxy::Socks5Proxy
                     : scheme == u"http"                         ? QNetworkProxy::HttpProxy
                                                                 : QNetworkProxy::NoProxy;
    if (typ == QNetworkProxy::NoProxy)
        return typ;
    return QNetworkProxy(typ, proxy.host(), static_cast<quint16>(proxy.port(1080)),
                         proxy.userName(QUrl::FullyDecoded), proxy.password(QUrl::FullyDecoded));
}

} // namespace trelomat
