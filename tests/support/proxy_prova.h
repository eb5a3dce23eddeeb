// ProxyProva: a small HTTP proxy for the tests that only tunnels (CONNECT), on
// 127.0.0.1 and a free port. Whatever host a CONNECT names, the tunnel goes to
// 127.0.0.1 on the port it names: a test server can so be reached under a name that
// does not resolve at all, and only through the proxy. It runs in the test's own
// thread, like ServerProva.
//
//   ServerProva tls(ServerProva::Protocollo::Https, nullptr, "prova.test");
//   ProxyProva proxy;
//   qputenv("https_proxy", proxy.indirizzo().toUtf8());     // http://127.0.0.1:<port>
//   richiestaGet(QUrl("https://prova.test:" + porta + "/x"), p);
//   EXPECT_EQ(proxy.tunnel(), QStringList{"prova.test:" + porta});
//
// VariabiliProxy clears the proxy variables of the environment (both cases) for its
// lifetime and puts back what was there.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

class ProxyProva : public QObject {
    Q_OBJECT
public:
    ProxyProva();
    ~ProxyProva() override;

    // "http://127.0.0.1:<port>"
    QString indirizzo() const;
    // The targets of the CONNECT requests received, in order ("host:port").
    QStringList tunnel() const { return tunnel_; }
    // Requests that were not CONNECT (answered 405).
    int altreRichieste() const { return altre_; }

private:
    void nuovaConnessione();
    void leggi(QTcpSocket* cliente);

    QTcpServer* server_ = nullptr;
    QStringList tunnel_;
    int altre_ = 0;
};

class VariabiliProxy {
public:
    VariabiliProxy();
    ~VariabiliProxy();
    VariabiliProxy(const VariabiliProxy&) = delete;
    VariabiliProxy& operator=(const VariabiliProxy&) = delete;

private:
    QList<QPair<QByteArray, QByteArray>> salvate_;  // the variables that were set
};
